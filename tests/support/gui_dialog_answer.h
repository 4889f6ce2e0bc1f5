#pragma once
#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

class wxDialog;

namespace testsupport {

// Answers every modal dialog (message boxes included) without showing it,
// for as long as the object lives. The answer function gets the dialog and
// returns the id ShowModal is to return (wxID_OK, wxID_CANCEL, ...).
class DialogAnswerer : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    explicit DialogAnswerer(Answer answer);
    ~DialogAnswerer() override;

    // What was answered so far, in order: a message box's message, or
    // another dialog's title.
    const std::vector<std::string>& titles() const { return m_titles; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    Answer m_answer;
    std::vector<std::string> m_titles;
};

}  // namespace testsupport
