/*
 * Probes a source file through libavformat, loaded at run time with dlopen so conversions that
 * never probe do not pay for it. AvFormat loads the library and resolves its entry points once,
 * into a function-local static. ProbeMedia uses them to open the file under the same protocol and
 * demuxer whitelists the ffmpeg arguments carry, reads the stream information and fills MediaInfo
 * with the duration, the first real video stream's frame rate and an estimated video bitrate. On
 * each failure it returns the error text with opened false.
 */
#include "media_probe.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

// Two levels, so LIBAVFORMAT_VERSION_MAJOR expands to its number before '#' turns it into text.
#define WEXMORL_STR2(x) #x
#define WEXMORL_STR(x) WEXMORL_STR2(x)

// BuildFfmpegArguments passes the same list to ffmpeg, so probe and conversion accept the same
// demuxers.
const char kDemuxerWhitelist[] =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,flv,asf,mpeg,mpegts,mpegvideo,m4v,"
    "h264,hevc,mp3,aac,ac3,eac3,wav,w64,aiff,ogg,flac,rm,dv,mxf,nut,ivf,amr,caf";

namespace {

// libavformat (and through it libavutil) is loaded on the first probe only:
// a conversion runs the ffmpeg program and needs no probe, and loading the
// FFmpeg libraries costs more than many a short conversion. Once loaded they
// stay (RTLD_NODELETE), so later probes of the same program pay nothing, also
// after this library has been unloaded and loaded again.
struct AvFormatApi {
    // Typed by decltype of the headers' declarations, so each pointer matches the signature
    // compiled against.
    decltype(&av_log_set_level) logSetLevel = nullptr;
    decltype(&av_dict_set) dictSet = nullptr;
    decltype(&av_dict_free) dictFree = nullptr;
    decltype(&av_strerror) strError = nullptr;
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    std::string loadError;

    bool Complete() const {
        // All seven must resolve; with any one missing, ProbeMedia reports loadError.
        return logSetLevel && dictSet && dictFree && strError && openInput && findStreamInfo && closeInput;
    }
};

template <class Fn>
void Resolve(void* handle, Fn& fn, const char* name) {
    // dlsym gives null for a missing name, which Complete then catches.
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
}

const AvFormatApi& AvFormat() {
    // Static local initialisation runs once even when several threads probe first at the same
    // time.
    static const AvFormatApi api = [] {
        AvFormatApi a;
        // The major version this library was built against: the ABI it expects.
        const char* soname = "libavformat.so." WEXMORL_STR(LIBAVFORMAT_VERSION_MAJOR);
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
        // during a probe; RTLD_LOCAL keeps its symbols out of the global namespace.
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* why = dlerror();
            a.loadError = std::string("Cannot load ") + soname + (why ? std::string(": ") + why : "");
            return a;
        }
        Resolve(handle, a.logSetLevel, "av_log_set_level");
        Resolve(handle, a.dictSet, "av_dict_set");
        Resolve(handle, a.dictFree, "av_dict_free");
        Resolve(handle, a.strError, "av_strerror");
        Resolve(handle, a.openInput, "avformat_open_input");
        Resolve(handle, a.findStreamInfo, "avformat_find_stream_info");
        Resolve(handle, a.closeInput, "avformat_close_input");
        if (!a.Complete()) {
            a.loadError = std::string(soname) + " lacks an entry point";
            return a;
        }
        // The log level is global to libav, so this silences its output for the whole process;
        // errors come back through return codes instead.
        a.logSetLevel(AV_LOG_QUIET);
        // RTLD_NODELETE keeps it mapped; the handle itself is not needed.
        dlclose(handle);
        return a;
    }();
    return api;
}

std::string AvErrorText(const AvFormatApi& av, int err) {
    // Zero-filled, so the text is empty if av_strerror writes nothing.
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av.strError(err, buf, sizeof buf);
    return buf;
}

// Zero or negative parts mean unknown and avoid dividing by zero; {30000, 1001} gives about 29.97.
double Rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

MediaInfo ProbeMedia(const std::string& path) {
    MediaInfo info;
    const AvFormatApi& av = AvFormat();
    if (!av.Complete()) {
        info.error = av.loadError;
        return info;
    }
    AVDictionary* options = nullptr;
    av.dictSet(&options, "protocol_whitelist", "file", 0);
    av.dictSet(&options, "format_whitelist", kDemuxerWhitelist, 0);
    AVFormatContext* ctx = nullptr;
    const std::string url = "file:" + path;
    int rc = av.openInput(&ctx, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the entries it did not use in the dictionary; this frees them
    // either way.
    av.dictFree(&options);
    // On failure avformat_open_input has already freed the context, so there is nothing to close.
    if (rc < 0) {
        info.error = AvErrorText(av, rc);
        return info;
    }
    rc = av.findStreamInfo(ctx, nullptr);
    if (rc < 0) {
        info.error = AvErrorText(av, rc);
        av.closeInput(&ctx);
        return info;
    }
    info.opened = true;
    // AV_TIME_BASE is microseconds, so the value is taken as is; an unknown duration is negative
    // and leaves 0.
    if (ctx->duration > 0) info.durationUs = ctx->duration;

    int64_t otherStreams = 0;
    const AVStream* video = nullptr;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        // Attached pictures such as cover art are not taken as the video stream.
        bool isVideo = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                       !(st->disposition & AV_DISPOSITION_ATTACHED_PIC);
        // Only the first video stream is used; every other stream, a later video one included,
        // adds its bitrate to otherStreams, an unknown one adding 0.
        if (isVideo && !video)
            video = st;
        else
            otherStreams += st->codecpar->bit_rate;
    }
    if (video) {
        info.hasVideo = true;
        info.frameRate = Rate(video->avg_frame_rate);
        if (info.frameRate <= 0) info.frameRate = Rate(video->r_frame_rate);
        int64_t total = ctx->bit_rate;
        if (total <= 0 && info.durationUs > 0) {
            struct stat st;
            if (stat(path.c_str(), &st) == 0)
                total = static_cast<int64_t>(st.st_size) * 8 * AV_TIME_BASE / info.durationUs;
        }
        // The stream's own rate is preferred, then the total less the other streams, then the
        // total alone when the others reach or exceed it; otherwise 0 remains.
        if (video->codecpar->bit_rate > 0)
            info.videoBitrate = video->codecpar->bit_rate;
        else if (total > otherStreams)
            info.videoBitrate = total - otherStreams;
        else if (total > 0)
            info.videoBitrate = total;
    }
    av.closeInput(&ctx);
    return info;
}
