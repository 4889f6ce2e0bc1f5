#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_document.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

using testsupport::TempDir;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Lines a settings file may hold after an editor, another program or an older
// save touched it: sections, values, comments, damage and stray marks.
const std::vector<std::string> kLineParts = {
    "[MainFrame]", "[Settings]", "[Other]", " [MainFrame] ", kBom, kBom + kBom,
    "CloakingTransparencyValue=75", "Theme = 3", " sLeftPath=/home/u", "Theme=", "=7",
    "; comment", "# comment=1", "[bad\\q]", "x=\\q", "no equals sign", "[", "]",
    "a=b=c", "\t", "\r", "\\", "[Main\\x46rame]", "key\\x3D=v", "\xEF\xBB", "ü=ö",
};

// Section and key names the program and a hand edit may use.
const std::vector<std::string> kSections = {"MainFrame", "Settings", "Other", "bad\\q", "[x]"};
const std::vector<std::string> kKeys = {"CloakingTransparencyValue", "Theme", "sLeftPath", " padded ",
                                        "[bracket", ";semi", kBom + "marked", "a=b", "x"};
const std::vector<std::string> kValues = {"", "40", " spaced ", "a\\b", "line\nbreak", "\r\t",
                                          kBom + "[MainFrame]", "=", "ü"};

std::string GeneratedFile(std::mt19937& random) {
    std::string text;
    if (random() % 2) text += kBom;
    const int lines = static_cast<int>(random() % 12);
    for (int i = 0; i < lines; ++i) {
        text += kLineParts[random() % kLineParts.size()];
        if (random() % 3 == 0) text += kLineParts[random() % kLineParts.size()];
        text += random() % 4 ? "\n" : "\r\n";
    }
    return text;
}

template <class T>
const T& Pick(std::mt19937& random, const std::vector<T>& from) {
    return from[random() % from.size()];
}

}  // namespace

// A file that begins with two byte-order marks: a changed value is read back
// after the save, and the file keeps one section of that name.
TEST(IniDocument, AChangeToAFileWithTwoByteOrderMarksIsReadBack) {
    TempDir dir;
    const std::string path = dir.write("Quorvane.ini", kBom + kBom + "[MainFrame]\nCloakingTransparencyValue=75\n");
    {
        CProfileStore profile(path);
        EXPECT_EQ(profile.GetProfileInt("MainFrame", "CloakingTransparencyValue", -1), 75);
        profile.WriteProfileInt("MainFrame", "CloakingTransparencyValue", 40);
        ASSERT_TRUE(profile.Flush());
    }
    CProfileStore next(path);
    EXPECT_EQ(next.GetProfileInt("MainFrame", "CloakingTransparencyValue", -1), 40);
    const std::string text = testsupport::ReadFile(path);
    EXPECT_EQ(text.find("[MainFrame]"), text.rfind("[MainFrame]")) << text;
}

// For any file the loader accepts: what a save writes, the next load reads,
// and what the save did not touch reads as it did before.
TEST(IniDocument, ASaveFollowedByALoadGivesBackWhatWasSaved) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 2000; ++round) {
        const std::string original = GeneratedFile(random);
        IniDocument doc = IniDocument::Parse(original);

        std::map<std::pair<std::string, std::string>, std::string> written;
        const int writes = static_cast<int>(random() % 4);
        for (int i = 0; i < writes; ++i) {
            const auto key = std::make_pair(Pick(random, kSections), Pick(random, kKeys));
            written[key] = Pick(random, kValues);
            doc.Set(key.first, key.second, written[key]);
        }

        const std::string saved = doc.Serialize();
        const IniDocument loaded = IniDocument::Parse(saved);
        for (const std::string& section : kSections) {
            for (const std::string& key : kKeys) {
                const std::string* before = doc.Find(section, key);
                const std::string* after = loaded.Find(section, key);
                ASSERT_EQ(before != nullptr, after != nullptr)
                    << "[" << section << "] " << key << "\nfile:\n" << original << "\nsaved:\n" << saved;
                if (before) {
                    ASSERT_EQ(*before, *after) << "[" << section << "] " << key << "\nsaved:\n" << saved;
                }
                const auto w = written.find({section, key});
                if (w != written.end()) {
                    ASSERT_TRUE(after && *after == w->second) << saved;
                }
            }
        }
    }
}
