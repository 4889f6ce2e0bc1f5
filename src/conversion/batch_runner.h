#pragma once
#include <functional>
#include <string>
#include <vector>

// The loop of a conversion batch: every source of a ";"-separated path list is
// converted into one folder, a failed first attempt once more, until the list
// ends or a cancel is asked for.
namespace conv {

// One attempt handed to the converter.
struct ConvAttempt {
    std::string source;  // full source path
    std::string target;  // output folder + name from the target-name function
    bool retry = false;  // the second attempt of a file
};

// Results of an attempt: 1 converted, -1 failed, -2 source or target does not
// suit a super-fast format, 0 the target exists already.
inline constexpr int kConverted = 1;
inline constexpr int kFailed = -1;
inline constexpr int kUnsuited = -2;
inline constexpr int kTargetExists = 0;

// The texts the batch dialog shows at the end.
inline constexpr const char* kTextComplete = "Conversion Complete";
inline constexpr const char* kTextHeadlineComplete = "Video Conversion Complete";
inline constexpr const char* kTextConvertedLabel = "Videos Converted:";
inline constexpr const char* kTextClose = "Close";

// The paths of a ";"-separated list, up to its first empty entry.


struct BatchResult {
    int converted = 0;
    int processed = 0;
    bool cancelled = false;
};

class CBatchRunner {
public:
    using Converter = std::function<int(const ConvAttempt&)>;
    using TargetName = std::function<std::string(const std::string& fileName)>;
    using RemainingChanged = std::function<void(int remaining)>;

    CBatchRunner(Converter convert, TargetName targetName);

    // Runs the batch; onRemaining gets the count of files left after each file.
    BatchResult Run(const std::vector<std::string>& sources, const std::string& outputFolder,
                    const RemainingChanged& onRemaining = {});

    // Asked from a handler while the converter runs: the current attempt is
    // stopped by the caller; no retry follows and no further file starts.
    void Cancel() { m_bCancel = true; }
    bool Cancelled() const { return m_bCancel; }

private:
    Converter m_convert;
    TargetName m_targetName;
    bool m_bCancel = false;
};

}  // namespace conv
