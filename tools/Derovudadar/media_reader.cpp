#include "media_reader.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Demuxers of real media containers. Left out on purpose: hls, dash, concat,
// image sequences and anything else that reads other files or addresses.
constexpr const char* kDemuxers =
    "mov,matroska,avi,flv,asf,mpeg,mpegts,ogg,nut,rm,mxf,dv,ivf,wav,mp3";

// In a file without an index, a seek that lands further back than this fell
// back to the start.
constexpr int64_t kFarBehindUs = 5000000;
// How many frames are decoded at most while waiting for a keyframe.
constexpr int kKeyframeHunt = 600;
// How many frames after the point are tried when they are of one colour.
constexpr int kBlankTries = 48;

bool IsSingleColour(const RgbFrame& f) {
    if (f.bgr.empty()) return true;
    uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < f.bgr.size(); i += 3)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], f.bgr[i + c]);
            hi[c] = std::max(hi[c], f.bgr[i + c]);
        }
    for (int c = 0; c < 3; ++c)
        if (hi[c] - lo[c] > 10) return false;
    return true;
}

void Rotate(RgbFrame& f, int quarterTurns) {
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    if (quarterTurns == 0) return;
    const int w = f.width, h = f.height;
    std::vector<uint8_t> out(f.bgr.size());
    const int nw = (quarterTurns == 2) ? w : h, nh = (quarterTurns == 2) ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int nx, ny;
            if (quarterTurns == 1) { nx = h - 1 - y; ny = x; }        // clockwise
            else if (quarterTurns == 2) { nx = w - 1 - x; ny = h - 1 - y; }
            else { nx = y; ny = w - 1 - x; }                          // counter-clockwise
            std::copy_n(&f.bgr[(size_t(y) * w + x) * 3], 3, &out[(size_t(ny) * nw + nx) * 3]);
        }
    f.bgr.swap(out);
    f.width = nw;
    f.height = nh;
}

}  // namespace

struct MediaReader::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int quarterTurns = 0;  // clockwise quarter turns to show the picture upright
    double sar = 1;
    int64_t startUs = 0;
    bool eof = false;
    int64_t lastPickedKeyUs = -1;  // the keyframe an earlier point showed

    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }

    AVStream* st() const { return fmt->streams[stream]; }

    int64_t ToUs(int64_t ts) const {
        if (ts == AV_NOPTS_VALUE) return -1;
        return av_rescale_q(ts, st()->time_base, AVRational{1, 1000000}) - startUs;
    }

    // The next decoded frame; false at the end of the stream or on failure.
    bool Decode() {
        for (;;) {
            int r = avcodec_receive_frame(dec, frame);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN)) return false;
            if (eof) return false;
            r = av_read_frame(fmt, pkt);
            if (r < 0) {
                eof = true;
                avcodec_send_packet(dec, nullptr);
                continue;
            }
            if (pkt->stream_index == stream) avcodec_send_packet(dec, pkt);
            av_packet_unref(pkt);
        }
    }

    bool Convert(int height, RgbFrame& out) {
        const int fw = frame->width, fh = frame->height;
        if (fw <= 0 || fh <= 0) return false;
        // Scale to the upright height first, then turn the picture.
        const bool sideways = quarterTurns % 2 != 0;
        const double displayW = fw * sar;
        int ow, oh;
        if (sideways) {
            ow = height;
            oh = std::max(2, static_cast<int>(std::lround(height * displayW / fh / 2.0)) * 2);
        } else {
            oh = height;
            ow = std::max(2, static_cast<int>(std::lround(height * displayW / fh / 2.0)) * 2);
        }
        ow = std::min(ow, 2048);
        oh = std::min(oh, 2048);
        sws = sws_getCachedContext(sws, fw, fh, static_cast<AVPixelFormat>(frame->format), ow, oh,
                                   AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        out.width = ow;
        out.height = oh;
        out.bgr.assign(size_t(ow) * oh * 3, 0);
        uint8_t* dst[4] = {out.bgr.data(), nullptr, nullptr, nullptr};
        int stride[4] = {ow * 3, 0, 0, 0};
        if (sws_scale(sws, frame->data, frame->linesize, 0, fh, dst, stride) != oh) return false;
        Rotate(out, quarterTurns);
        return true;
    }
};

MediaReader::MediaReader() : m(new Impl) {}
MediaReader::~MediaReader() { delete m; }

bool MediaReader::Open(const std::string& path) {
    m->fmt = avformat_alloc_context();
    if (!m->fmt) return m_error = "out of memory", false;
    m->fmt->format_whitelist = av_strdup(kDemuxers);
    m->fmt->protocol_whitelist = av_strdup("file");
    // "file:" keeps a name such as "concat:a|b" or "http:x" from choosing a protocol.
    const std::string url = "file:" + path;
    if (avformat_open_input(&m->fmt, url.c_str(), nullptr, nullptr) < 0) {
        m->fmt = nullptr;  // freed by the failed open
        return m_error = "not a media file this program reads", false;
    }
    if (avformat_find_stream_info(m->fmt, nullptr) < 0)
        return m_error = "cannot read the streams", false;

    const AVCodec* codec = nullptr;
    m->stream = av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m->stream < 0 || !codec) return m_error = "no video stream", false;
    AVStream* st = m->st();
    m->dec = avcodec_alloc_context3(codec);
    if (!m->dec || avcodec_parameters_to_context(m->dec, st->codecpar) < 0)
        return m_error = "cannot set up the decoder", false;
    // Slice threads only: frame threads would delay the first picture after every seek.
    m->dec->thread_type = FF_THREAD_SLICE;
    m->dec->thread_count = 0;
    if (avcodec_open2(m->dec, codec, nullptr) < 0) return m_error = "cannot open the decoder", false;
    m->pkt = av_packet_alloc();
    m->frame = av_frame_alloc();
    if (!m->pkt || !m->frame) return m_error = "out of memory", false;

    if (st->sample_aspect_ratio.num > 0 && st->sample_aspect_ratio.den > 0)
        m->sar = av_q2d(st->sample_aspect_ratio);
    else if (st->codecpar->sample_aspect_ratio.num > 0 && st->codecpar->sample_aspect_ratio.den > 0)
        m->sar = av_q2d(st->codecpar->sample_aspect_ratio);
    if (const uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double angle = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
        if (!std::isnan(angle)) m->quarterTurns = static_cast<int>(std::lround(-angle / 90.0));
    }
    m->startUs = m->fmt->start_time == AV_NOPTS_VALUE ? 0 : m->fmt->start_time;

    m_facts.path = path;
    m_facts.durationUs = m->fmt->duration == AV_NOPTS_VALUE ? -1 : m->fmt->duration;
    m_facts.bitRate = m->fmt->bit_rate;
    m_facts.videoCodec = avcodec_get_name(st->codecpar->codec_id);
    const char* pix = av_get_pix_fmt_name(static_cast<AVPixelFormat>(st->codecpar->format));
    m_facts.pixelFormat = pix ? pix : "unknown";
    m_facts.width = st->codecpar->width;
    m_facts.height = st->codecpar->height;
    AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate
                                                                                : st->r_frame_rate;
    m_facts.frameRate = rate.den > 0 ? av_q2d(rate) : 0;

    const int audio = av_find_best_stream(m->fmt, AVMEDIA_TYPE_AUDIO, -1, m->stream, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters* a = m->fmt->streams[audio]->codecpar;
        m_facts.hasAudio = true;
        m_facts.audioCodec = avcodec_get_name(a->codec_id);
        m_facts.sampleRate = a->sample_rate;
        char layout[128] = "";
        if (av_channel_layout_describe(&a->ch_layout, layout, sizeof layout) < 0) layout[0] = 0;
        m_facts.channelLayout = layout;
    }
    // Only the video stream is read from here on.
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i)
        if (static_cast<int>(i) != m->stream) m->fmt->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

bool MediaReader::GrabFrame(double fraction, int height, RgbFrame& out) {
    // A point that shows only one colour (a fade, a title card) is retried a
    // little later in the video.
    bool have = false;
    for (double later : {0.0, 0.08, 0.16}) {
        if (later > 0 && fraction + later > 0.97) break;
        RgbFrame f;
        if (!GrabNear(fraction + later, height, f)) continue;
        const bool blank = IsSingleColour(f);
        if (!have || !blank) {
            out = std::move(f);
            have = true;
        }
        if (!blank) break;
    }
    return have;
}

bool MediaReader::GrabNear(double fraction, int height, RgbFrame& out) {
    const int64_t length = m_facts.durationUs > 0 ? m_facts.durationUs : 0;
    const int64_t target = static_cast<int64_t>(length * fraction);

    const int64_t ts = av_rescale_q(target + m->startUs, AVRational{1, 1000000}, m->st()->time_base);
    bool seeked = false, indexed = false;
    if (target > 0 && av_seek_frame(m->fmt, m->stream, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
        avcodec_flush_buffers(m->dec);
        m->eof = false;
        seeked = true;
        // When the index reaches the point, the seek landed on the keyframe at
        // or before it, however far back that is (long groups of pictures are
        // normal in MP4). Otherwise (an AVI without index, known only as far
        // as it has been read) it fell back to the last place known.
        const int entries = avformat_index_get_entries_count(m->st());
        const AVIndexEntry* last = entries > 0 ? avformat_index_get_entry(m->st(), entries - 1) : nullptr;
        indexed = last && last->timestamp >= ts;
    }
    // Decode from the keyframe up to the point, then take the first picture
    // that is not of one colour.
    bool have = false, first = true, hunting = false;
    int tries = 0;
    while (m->Decode()) {
        const int64_t t = m->ToUs(m->frame->best_effort_timestamp);
        if (first && seeked && !indexed && t >= 0 && target - t > kFarBehindUs) {
            // No index (an AVI without one): the seek fell far back.
            // Jump to the packet at the point and wait there for a keyframe.
            first = false;
            if (av_seek_frame(m->fmt, m->stream, ts, AVSEEK_FLAG_ANY) >= 0) {
                avcodec_flush_buffers(m->dec);
                m->eof = false;
                hunting = true;
                continue;
            }
        }
        if (hunting) {
            if (!m->frame->key_frame && ++tries < kKeyframeHunt) continue;
            hunting = false;
            tries = 0;
        }
        // The keyframe the seek landed on will do, unless an earlier point
        // already showed it (a clip with few keyframes): then decode on to
        // the point itself, so the three pictures differ.
        const bool early = t >= 0 && t < target && (!first || t <= m->lastPickedKeyUs);
        if (first && !early) m->lastPickedKeyUs = t;
        first = false;
        if (early && !have) continue;
        RgbFrame candidate;
        if (!m->Convert(height, candidate)) continue;
        candidate.timeUs = std::max<int64_t>(t, 0);
        const bool blank = IsSingleColour(candidate);
        if (!have || !blank) {
            out = std::move(candidate);
            have = true;
        }
        if (!blank || ++tries >= kBlankTries) break;
    }
    return have;
}
