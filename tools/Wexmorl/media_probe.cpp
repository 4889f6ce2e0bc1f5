#include "media_probe.h"

#include <sys/stat.h>

#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

const char kDemuxerWhitelist[] =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,flv,asf,mpeg,mpegts,mpegvideo,m4v,"
    "h264,hevc,mp3,aac,ac3,eac3,wav,w64,aiff,ogg,flac,rm,dv,mxf,nut,ivf,amr,caf";

namespace {

std::string AvErrorText(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

double Rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

MediaInfo ProbeMedia(const std::string& path) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    MediaInfo info;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kDemuxerWhitelist, 0);
    AVFormatContext* ctx = nullptr;
    const std::string url = "file:" + path;
    int rc = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        info.error = AvErrorText(rc);
        return info;
    }
    rc = avformat_find_stream_info(ctx, nullptr);
    if (rc < 0) {
        info.error = AvErrorText(rc);
        avformat_close_input(&ctx);
        return info;
    }
    info.opened = true;
    if (ctx->duration > 0) info.durationUs = ctx->duration;

    int64_t otherStreams = 0;
    const AVStream* video = nullptr;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        bool isVideo = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                       !(st->disposition & AV_DISPOSITION_ATTACHED_PIC);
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
        if (video->codecpar->bit_rate > 0)
            info.videoBitrate = video->codecpar->bit_rate;
        else if (total > otherStreams)
            info.videoBitrate = total - otherStreams;
        else if (total > 0)
            info.videoBitrate = total;
    }
    avformat_close_input(&ctx);
    return info;
}
