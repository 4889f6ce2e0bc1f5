/*
 * Builds the argument vector for one conversion. The order is: overwrite flag, quoted input, the
 * format's fixed options (or its retry set), a video bitrate, then size, frame rate, sample rate
 * and audio bitrate when given, and the quoted target last.
 */
#include "conversion/argument_list.h"

#include <strings.h>

#include "conversion/format_table.h"
#include "platform/paths.h"

void AddArgument(std::vector<std::string>& argv, const std::string& name,
                 const std::string& value) {
    argv.push_back(name);
    argv.push_back(value);
}

std::string GetOutputFileName(int nFormat, const std::string& strName) {
    // Format 0 keeps the name; any other gives the name's stem plus the format's extension.
    if (nFormat == 0) return strName;
    return GetFileStem(strName) + GetConversionFormat(nFormat).extension;
}

namespace {

// The quotes become literal characters of the argument.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Kbit(long long value) { return std::to_string(value) + "k"; }

// An empty value gives the source's own bitrate, except for super fast formats, which get no -b:v.
// "x15" and "x20" (any case) scale the source by 1.5 or 2, so 800 gives "1200k" or "1600k"; any
// other x-value adds nothing. Anything else is taken as kbit/s.
void AddVideoBitrate(std::vector<std::string>& argv, const std::string& value, int nFormat,
                     const std::string& source, const SourceBitrateQuery& getSourceBitrate) {
    // The query runs only in branches that need it; with no query function the value is -1.
    auto sourceBitrate = [&]() -> long long {
        return getSourceBitrate ? getSourceBitrate(source) : -1;
    };
    if (value.empty()) {
        if (!IsSuperFastFormat(nFormat)) AddArgument(argv, "-b:v", Kbit(sourceBitrate()));
    } else if (value[0] == 'x') {
        long long b = sourceBitrate();
        if (strcasecmp(value.c_str(), "x15") == 0)
            AddArgument(argv, "-b:v", Kbit(3 * b / 2));
        else if (strcasecmp(value.c_str(), "x20") == 0)
            AddArgument(argv, "-b:v", Kbit(2 * b));
    } else {
        AddArgument(argv, "-b:v", value + "k");
    }
}

}  // namespace

void BuildArguments(std::vector<std::string>& argv, const std::string& strSize,
                    const std::string& strFrameRate, const std::string& strSampleRate,
                    const std::string& strAudioBitrate, const std::string& strVideoBitrate,
                    int nFormat, const std::string& strSource, const std::string& strTarget,
                    bool bRetry, const SourceBitrateQuery& getSourceBitrate) {
    argv.push_back("-y");
    AddArgument(argv, "-i", Quoted(strSource));
    const ConversionFormat& format = GetConversionFormat(nFormat);
    // bRetry picks the format's alternative option list.
    const std::vector<std::string>& options = bRetry ? format.retryOptions : format.options;
    argv.insert(argv.end(), options.begin(), options.end());
    AddVideoBitrate(argv, strVideoBitrate, nFormat, strSource, getSourceBitrate);
    if (!strSize.empty()) AddArgument(argv, "-s", strSize);
    if (!strFrameRate.empty()) AddArgument(argv, "-r", strFrameRate);
    if (!strSampleRate.empty()) AddArgument(argv, "-ar", strSampleRate);
    if (!strAudioBitrate.empty()) AddArgument(argv, "-b:a", strAudioBitrate + "k");
    argv.push_back(Quoted(strTarget));
}
