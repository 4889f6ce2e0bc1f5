// Runs conversions the way the program does, for bench/convert.
//   convert_driver one <program folder> <argument>...
//       loads <program folder>/Wexmorl.so and calls StartConversion once with
//       the program folder as element 0 and the arguments after it; prints
//       the milliseconds from loading to unloading the library (the program
//       loads it for each attempt).
//   convert_driver batch <program folder> <output folder> <format> <video bitrate> <file>...
//       converts each file through the conversion driver, with one retry of a
//       failed file, as the batch dialog does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conversion/argument_list.h"
#include "conversion/conversion_driver.h"
#include "platform/library_loader.h"

namespace {

class QuietView : public CConversionView {
public:
    void SetCaption(const std::string&) override {}
    void SetProgress(int) override {}
    void SetTimeLeft(const std::string&) override {}
    void SetFileName(const std::string&) override {}
    void Pump() override {}
    bool HasConversionRows() override { return true; }
    void SetRow(const std::string&, int, int, const std::string&) override {}
    void AddErrorRow(const std::string& source, const std::string& message, int) override {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), message.c_str());
    }
    void ShowMessage(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

int RunOne(const std::string& folder, int count, char** args) {
    const auto t0 = std::chrono::steady_clock::now();
    LoadedLibrary library;
    std::string error;
    if (!library.Load(folder + "Wexmorl.so", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    auto start = library.Function<int (*)(int, char**)>("StartConversion");
    std::vector<char*> argv = {strdup(folder.c_str())};
    for (int i = 0; i < count; ++i) argv.push_back(strdup(args[i]));
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    int r = start(argc, argv.data());
    if (r != 0) {
        char buffer[1024] = {};
        library.Function<void (*)(char*)>("GetErrorText")(buffer);
        std::fprintf(stderr, "%s\n", buffer);
    }
    for (char* a : argv) free(a);
    library.Unload();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - t0)
                                                    .count()));
    return r == 0 ? 0 : 1;
}

int RunBatch(const std::string& folder, const std::string& out, int nFormat,
             const std::string& videoBitrate, int count, char** files) {
    QuietView view;
    CConversionDriver driver(view, folder);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string source = files[i];
        std::string name = source.substr(source.rfind('/') + 1);
        std::string target = out + GetOutputFileName(nFormat, name);
        int r = driver.ConvertFile(source, target, "", "", "", "", videoBitrate, nFormat, false);
        if (r == -1) {
            std::remove(target.c_str());
            r = driver.ConvertFile(source, target, "", "", "", "", videoBitrate, nFormat, true);
        }
        if (r != 1) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "one") == 0)
        return RunOne(argv[2], argc - 3, argv + 3);
    if (argc >= 6 && std::strcmp(argv[1], "batch") == 0)
        return RunBatch(argv[2], argv[3], std::atoi(argv[4]), argv[5], argc - 6, argv + 6);
    std::fprintf(stderr, "usage: convert_driver one FOLDER ARG... | batch FOLDER OUT FORMAT VBITRATE FILE...\n");
    return 2;
}
