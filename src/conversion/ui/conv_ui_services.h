#pragma once
#include <string>

// The conversion windows' access to the profile's "MainFrame" integers and
// to the modal bracket.
namespace conv {
int ReadMainFrameInt(const std::string& key, int def);
// Writes the value and saves it to disk.
void WriteMainFrameInt(const std::string& key, int value);

// Opens and closes the modal bracket around a dialog.
class ModalBracket {
public:
    ModalBracket();
    ~ModalBracket();
    ModalBracket(const ModalBracket&) = delete;
    ModalBracket& operator=(const ModalBracket&) = delete;
};
}  // namespace conv
