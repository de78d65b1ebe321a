#include "transfers/CShortInfo.h"

#include "core/Deployment.h"
#include "core/TQV.h"
#include "core/text/TextEscape.h"

namespace qv {

std::string CShortInfo::ShortInfoUrl(const std::string& cityHost, const std::string& login) {
    return "http://" + cityHost + "/inf.pl?login=" + TextEscape::EscapeUrl(login) + "&short=1";
}

void CShortInfo::SetLogin(const std::string& login) {
    login_ = login;
    TQV* data = QV();
    Url = ShortInfoUrl(data ? data->RandomCityHost() : Hosts().capitalCityHost, login);
}

}  // namespace qv
