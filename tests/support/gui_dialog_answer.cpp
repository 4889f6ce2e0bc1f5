#include "support/gui_dialog_answer.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace testsupport {

DialogAnswerer::DialogAnswerer(Answer answer) : m_answer(std::move(answer)) { Register(); }

DialogAnswerer::~DialogAnswerer() { Unregister(); }

int DialogAnswerer::Enter(wxDialog* dialog) {
    // Message boxes are recorded by their message, other dialogs by title.
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        m_titles.push_back(box->GetMessage().utf8_string());
    else
        m_titles.push_back(dialog->GetTitle().utf8_string());
    return m_answer(dialog);
}

}  // namespace testsupport
