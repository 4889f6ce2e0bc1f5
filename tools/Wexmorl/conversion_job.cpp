/*
 * Turns the caller's argument list into a ConversionJob and then into ffmpeg's own argument list.
 * ParseConversionArguments sorts the arguments into one input, a flat name/value option list and
 * one output. OptionValue and SetOption read and rewrite that list. NeedsSourceFrameRate tells
 * whether the source's frame rate must be found first, FixMpeg1FrameRate may then rewrite "-r",
 * and BuildFfmpegArguments puts the fixed logging, progress and whitelist arguments around the
 * job's options and the temporary output.
 */
#include "conversion_job.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "media_probe.h"  // kDemuxerWhitelist

std::string StripQuotes(const std::string& text) {
    // At least two characters are required, so a lone '"' is not taken as both ends; "\"a b\""
    // gives "a b".
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

ConversionJob ParseConversionArguments(int argc, const char* const* argv) {
    ConversionJob job;
    std::vector<std::string> outputs;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string, which does not start with '-' and so is counted as
        // an output.
        std::string arg = argv[i] ? argv[i] : "";
        // "-y" is dropped before the name/value rule below, which would otherwise take the next
        // argument as its value.
        if (arg == "-y") continue;
        if (!arg.empty() && arg[0] == '-') {
            // Any other dash-led argument takes the next argument as its value, even one that
            // starts with '-'.
            if (i + 1 >= argc || !argv[i + 1]) {
                job.error = "Missing value for option " + arg;
                return job;
            }
            // The index moves past the value here, so the loop's own ++i lands on the next name.
            std::string value = argv[++i];
            if (arg == "-i") {
                if (!job.input.empty()) {
                    job.error = "Only one input file can be converted at a time";
                    return job;
                }
                job.input = StripQuotes(value);
            } else {
                // Order and repeats are kept; OptionValue later picks the last one.
                job.options.push_back(arg);
                job.options.push_back(value);
            }
        } else {
            outputs.push_back(StripQuotes(arg));
        }
    }
    // The input is checked first, so a job lacking both input and output reports only the missing
    // input.
    if (job.input.empty())
        job.error = "No input file given";
    else if (outputs.size() != 1)
        job.error = outputs.empty() ? "No output file given" : "More than one output file given";
    else
        job.output = outputs.front();
    return job;
}

std::string OptionValue(const std::vector<std::string>& options, const std::string& name) {
    std::string value;
    // Steps over name/value pairs, so an unpaired trailing name is never read; every match
    // overwrites, so {"-r","25","-r","30"} gives "30".
    for (size_t i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) value = options[i + 1];
    return value;
}

namespace {

// "25", "29.97" or "30000/1001"; 0 when it is none of these.
double ParseRate(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    // Reads a whole "29.97", or the "30000" ahead of a '/'.
    double num = std::strtod(text.c_str(), &end);
    if (end && *end == '/') {
        double den = std::strtod(end + 1, &end);
        if (den <= 0) return 0;
        num /= den;
    }
    // "30000/1001" gives about 29.97; trailing text such as "25fps", a zero denominator or a
    // non-positive result give 0.
    return end && *end == '\0' && num > 0 ? num : 0;
}

void SetOption(std::vector<std::string>& options, const std::string& name,
               const std::string& value) {
    // Every existing value of the name is overwritten; a pair is appended only when none existed,
    // which OptionValue then shows.
    for (size_t i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) options[i + 1] = value;
    if (OptionValue(options, name) != value) {
        options.push_back(name);
        options.push_back(value);
    }
}

}  // namespace

namespace {

bool EncodesMpeg1(const std::vector<std::string>& options) {
    // "-vcodec" is preferred over "-c:v" when both are given, whatever their order.
    std::string codec = OptionValue(options, "-vcodec");
    if (codec.empty()) codec = OptionValue(options, "-c:v");
    return codec == "mpeg1video";
}

}  // namespace

bool NeedsSourceFrameRate(const std::vector<std::string>& options) {
    // A "-r" that ParseRate rejects counts as absent, so the source's rate is needed.
    return EncodesMpeg1(options) && ParseRate(OptionValue(options, "-r")) <= 0;
}

void FixMpeg1FrameRate(std::vector<std::string>& options, double sourceRate) {
    if (!EncodesMpeg1(options)) return;
    double rate = ParseRate(OptionValue(options, "-r"));
    if (rate <= 0) rate = sourceRate;
    if (rate <= 0) return;  // unknown: leave the choice to ffmpeg

    static const std::pair<const char*, double> kLegal[] = {
        {"24000/1001", 24000.0 / 1001}, {"24", 24}, {"25", 25}, {"30000/1001", 30000.0 / 1001},
        {"30", 30}, {"50", 50}, {"60000/1001", 60000.0 / 1001}, {"60", 60}};
    const std::pair<const char*, double>* nearest = &kLegal[0];
    // A rate within 0.01 of a listed one is left as given; otherwise the nearest wins, ties going
    // to the earlier entry. For 48, "50" is 2 away and "60" 12, so "50" is chosen.
    for (const auto& legal : kLegal) {
        if (std::fabs(legal.second - rate) < 0.01) return;
        if (std::fabs(legal.second - rate) < std::fabs(nearest->second - rate)) nearest = &legal;
    }
    // The table's text form is written, so a fractional rate reaches ffmpeg exact.
    SetOption(options, "-r", nearest->first);
}

std::vector<std::string> BuildFfmpegArguments(const ConversionJob& job, const std::string& tempOutput,
                                              const std::string& muxer) {
    // These come before "-i" and so apply to reading the input; the "file:" prefix keeps a name
    // containing ':' from being read as a protocol.
    std::vector<std::string> args = {
        "-nostdin", "-hide_banner", "-loglevel", "level+info", "-nostats",
        "-progress", "pipe:1", "-stats_period", "0.25",
        "-protocol_whitelist", "file", "-format_whitelist", kDemuxerWhitelist,
        "-i", "file:" + job.input};
    // Placed before the job's options, so a job's own "-f" comes later in the list.
    if (!muxer.empty()) args.insert(args.end(), {"-f", muxer});
    args.insert(args.end(), job.options.begin(), job.options.end());
    // The temporary file was created empty by us and is ours to overwrite.
    args.push_back("-y");
    args.push_back("file:" + tempOutput);
    return args;
}
