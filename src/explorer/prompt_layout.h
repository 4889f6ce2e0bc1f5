#pragma once
// The text and the size of the drop confirmations: the message's first line,
// an empty line, then the rest wrapped into lines of about 70 characters.
#include <string>

struct PromptLayout {
    std::string text;  // for the message control
    int lines = 3;
    // Pixels: the dialog, the message control and where the others go.
    int dialogWidth = 500, dialogHeight = 0;
    int messageWidth = 400, messageHeight = 0;
    int questionX = 60, questionY = 0;
    int checkX = 60, checkY = 0;
    int okX = 320, cancelX = 400, buttonsY = 0;
};

PromptLayout LayoutPromptMessage(const std::string& message);
