/*
 * Builds the online-list page: a sort check box, the rules editor and an auto-update check box.
 * The rules editor is enabled only while sorting is on. Fill sets that state explicitly, because a
 * check state set without a change emits no toggled signal. Fill then loads the rules from the
 * users document's online list, adding the defaults first when the list is empty.
 */
#include "windows/settings/CSettingsOnlinePage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/CSettingsStore.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "windows/settings/CSortRulesBox.h"

namespace qv {

CSettingsOnlinePage::CSettingsOnlinePage(TMyRegistry& s, TQV& data, QWidget* parent)
    : QWidget(parent), data_(data), bind_(this, s) {
    sort_ = new QCheckBox(QStringLiteral("Сортировка списка онлайн"), this);
    rules_ = new CSortRulesBox(this);
    auto* update = new QCheckBox(QStringLiteral("Автоматически обновлять"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sort_);
    layout->addWidget(rules_);
    layout->addWidget(update);
    layout->addStretch(1);
    bind_.Check(sort_, "OnlineList/sortEnabled");
    bind_.Check(update, "OnlineList/autoUpdate");
    // Turning sorting off greys out the whole rules editor.
    connect(sort_, &QCheckBox::toggled, rules_, &QWidget::setEnabled);
}

void CSettingsOnlinePage::Fill() {
    bind_.Fill();
    rules_->setEnabled(sort_->isChecked());
    pugi::xml_node list = CSettingsStore(data_.usersDocument).OnlineList();
    // The four default rules exist once the settings have been saved; make sure of them here.
    if (!list.first_child())
        for (const char* caption : kDefaultOnlineListCaptions) {
            // Each default caption gets a disabled item with order 0. The node handle points into
            // the users document, so these items are added to the document itself.
            pugi::xml_node item = list.append_child("item");
            item.append_attribute("caption").set_value(caption);
            item.append_attribute("enabled").set_value("False");
            item.append_attribute("order").set_value(0);
        }
    rules_->Load(list);
}

}  // namespace qv
