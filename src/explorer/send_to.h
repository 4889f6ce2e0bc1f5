#pragma once
// Send to Email Recipient and Send to Printer: the desktop's mail composer
// (xdg-email) and CUPS (lp), each started with an argument vector.
#include <string>

// The mail body: the program's line, an empty line and the maker's address.
std::string SendToMailBody(const std::string& makerAddress);

// Opens the mail composer with the subject, the body and every path of the
// ";"-separated list attached. False without xdg-email, when it cannot start
// or when it reports an error within a short wait; a composer still open
// after the wait counts as success.
bool SendFilesByMail(const std::string& pathList, const std::string& subject, const std::string& body);

// True for the kinds CUPS prints: PDF, PostScript, text and images (by the
// file's content type).
bool IsPrintableFile(const std::string& path);
// Prints every printable file of the list with lp; others are skipped.
// The number of files handed to lp.
int PrintFiles(const std::string& pathList);
