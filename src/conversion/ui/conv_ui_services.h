#pragma once
#include <functional>
#include <string>

// What the conversion windows need from the rest of the program: the
// profiles folder, the "MainFrame" profile integers and the modal bracket.
// The program installs them once at start; the defaults keep nothing.
struct ConvUiServices {
    std::function<std::string()> profilesFolder;  // ends in "/"; empty: no profiles
    std::function<int(const std::string& key, int def)> readInt;
    std::function<void(const std::string& key, int value)> writeInt;
    std::function<void()> beginModal;
    std::function<void()> endModal;
};

ConvUiServices& ConvServices();

namespace conv {
int ReadMainFrameInt(const std::string& key, int def);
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
