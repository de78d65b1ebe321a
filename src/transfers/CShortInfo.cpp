/*
 * Builds the short-info address for a login; SetLogin keeps the login and picks the host at random
 * from the current page snapshot each time it is called.
 */
#include "transfers/CShortInfo.h"

#include "pages/PageSnapshot.h"
#include "core/text/TextEscape.h"

namespace qv {

std::string CShortInfo::ShortInfoUrl(const std::string& cityHost, const std::string& login) {
    return "http://" + cityHost + "/inf.pl?login=" + TextEscape::EscapeUrl(login) + "&short=1";
}

void CShortInfo::SetLogin(const std::string& login) {
    login_ = login;
    Url = ShortInfoUrl(RandomCityHost(*CurrentPageSnapshot()), login);
}

}  // namespace qv
