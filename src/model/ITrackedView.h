#pragma once
// What the tracked-characters window and its side panel show while the list is refreshed.
// The windowed program implements it; tests record the calls. Texts are UTF-8.

#include <string>

namespace qv {

class ITrackedView {
public:
    virtual ~ITrackedView() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void ShowProgress(int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void HideProgress() = 0;
    // The row of the record at index shows new values.
    virtual void RowChanged(int index) = 0;
    // The list is rendered again for the selected section.
    virtual void RenderList() = 0;
    // The side panel runs CBKUsers::PanelScript() again.
    virtual void RenderPanel() = 0;
};

}  // namespace qv
