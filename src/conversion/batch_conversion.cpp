/*
 * Connects the conversion driver to the batch dialog. The ViewAdapter keeps the caption,
 * percentage, time left and file name that the driver reports, and passes all four to the dialog
 * in one call on each Pump. Convert attaches the dialog to the adapter only for the length of one
 * ConvertFile call. Prepare loads the conversion library on a thread of its own and installs a
 * bitrate query on the driver that answers for the first source from that thread's result. The
 * destructor joins that thread, then destroys the driver, and only then the kept library.
 */
#include "conversion/batch_conversion.h"

#include "conversion/conversion_driver.h"
#include "platform/library_loader.h"
#include "platform/paths.h"


// Gathers the texts of one polling cycle and hands them to the batch view in
// one call.
class CBatchConversion::ViewAdapter : public CConversionView {
public:
    explicit ViewAdapter(MessageBox showMessage) : m_showMessage(std::move(showMessage)) {}

    // Points at the dialog of the running Convert call and is null otherwise; while it is null,
    // every report except the message box is dropped.
    IBatchView* target = nullptr;

    void SetCaption(const std::string& text) override { m_caption = text; }
    void SetProgress(int percent) override {
        m_percent = percent;
        // Outside a cycle (the end of an attempt) the bar goes back at once.
        if (percent == 0 && target) Show();
    }
    void SetTimeLeft(const std::string& text) override { m_timeLeft = text; }
    void SetFileName(const std::string& text) override { m_fileName = text; }
    // Shows the gathered state before dispatching events, so Cancel and closing are handled while
    // the attempt still runs.
    void Pump() override {
        if (!target) return;
        Show();
        target->PumpEvents();
    }
    // True only while a Convert call has a dialog attached.
    bool HasConversionRows() override { return target != nullptr; }
    void SetRow(const std::string& source, int icon, int position, const std::string& text) override {
        // While an attempt runs the row stays "pending" (icon 0).
        if (target) target->SetRowState(source, icon < 0 ? 0 : icon, text, position);
    }
    void AddErrorRow(const std::string& source, const std::string& message, int status) override {
        if (target) target->AddErrorRow(source, message, status);
    }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        if (m_showMessage) m_showMessage(text, caption);
    }

private:
    // Callers check target first, since this dereferences it.
    void Show() { target->ShowAttemptProgress(m_caption, m_percent, m_timeLeft, m_fileName); }

    MessageBox m_showMessage;
    std::string m_caption, m_timeLeft, m_fileName;
    int m_percent = 0;
};

// m_driver is given *m_view, so m_view must be declared, and therefore built, before it. The
// driver gets the folder as passed in, while m_programFolder gets a trailing slash so it can be
// joined with the library name.
CBatchConversion::CBatchConversion(std::string programFolder, MessageBox showMessage)
    : m_programFolder(WithTrailingSlash(programFolder)),
      m_view(std::make_unique<ViewAdapter>(std::move(showMessage))),
      m_driver(std::make_unique<CConversionDriver>(*m_view, std::move(programFolder))),
      m_kept(std::make_unique<LoadedLibrary>()) {}

// The thread uses m_kept and m_programFolder, so it is joined before any member goes away; m_kept
// is released last, so its library stays loaded until the driver is gone.
CBatchConversion::~CBatchConversion() {
    if (m_preparing.joinable()) m_preparing.join();
    m_driver.reset();  // no attempt runs any more
    m_kept.reset();
}

void CBatchConversion::Prepare(const std::string& firstSource) {
    // The thread is joined only by the destructor, so every call after the first returns here.
    if (m_preparing.joinable()) return;
    m_firstSource = firstSource;
    std::promise<int> answer;
    m_firstBitrate = answer.get_future();
    m_preparing = std::thread([this, firstSource, answer = std::move(answer)]() mutable {
        int bitrate = kNoAnswer;  // a missing library is said by the attempts themselves
        if (m_kept->Load(m_programFolder + kConversionLibraryName)) {
            using GetVideoBitrateFn = int (*)(const char*);
            if (auto query = m_kept->Function<GetVideoBitrateFn>("GetVideoBitrate"); query && !firstSource.empty())
                bitrate = query(firstSource.c_str());
        }
        // Reached on every path, so the future always gets a value: kNoAnswer when the library or
        // the function is missing or the source is empty.
        answer.set_value(bitrate);
    });
    // The first attempt's question about its source was asked here already.
    m_driver->SetBitrateQuery([this](const std::string& path) {
        // get() waits if loading is still running and leaves the future invalid, so the early
        // answer serves at most one question; later questions, and a kNoAnswer result, go to the
        // driver.
        if (path == m_firstSource && m_firstBitrate.valid()) {
            const int bitrate = m_firstBitrate.get();
            if (bitrate != kNoAnswer) return bitrate;
        }
        return m_driver->GetSourceVideoBitrate(path);
    });
}

int CBatchConversion::Convert(const conv::ConvAttempt& attempt, const CONVERSIONSETTINGS& s,
                              IBatchView& view) {
    m_view->target = &view;
    int r = m_driver->ConvertFile(attempt.source, attempt.target, s.strSize, s.strFrameRate,
                                  s.strAudioSampleRate, s.strAudioBitrate, s.strVideoBitrate,
                                  s.nFormat, attempt.retry);
    m_view->target = nullptr;
    return r;
}

void CBatchConversion::Stop() { m_driver->StopConversion(); }
