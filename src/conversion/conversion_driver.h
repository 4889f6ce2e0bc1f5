#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One conversion attempt of one source file through the conversion library
// Wexmorl.so in the program folder, and the library's bitrate query.
//
// The batch dialog owns a CConversionDriver and implements CConversionView
// with its widgets. Every CConversionView call is made on the thread that
// called ConvertFile (the user-interface thread); the worker thread of an
// attempt never calls it.

// The conversion library's file name in the program folder.
inline constexpr const char* kConversionLibraryName = "Wexmorl.so";

class CConversionView {
public:
    virtual ~CConversionView() = default;

    // The dialog's caption, e.g. "42% Conversion - /out/clip.mp4".
    virtual void SetCaption(const std::string& text) = 0;
    // The progress bar (range 0..100).
    virtual void SetProgress(int percent) = 0;
    // The time-left text ("%ld min %ld sec") and the details line (the file
    // name while the progress is estimated).
    virtual void SetTimeLeft(const std::string& text) = 0;
    virtual void SetFileName(const std::string& text) = 0;
    // Once per polling cycle, after the calls above: shows the texts in their
    // controls and handles the pending events (PumpPendingMessages), so
    // Cancel reaches StopConversion.
    virtual void Pump() = 0;

    // True when the Conversions list has rows.
    virtual bool HasConversionRows() = 0;
    // The source's row in the Conversions list (the first row whose source
    // path equals `source` exactly, else the last row): its icon index
    // (1 completed, 2 failed; -1 leaves it), its progress cell's position and
    // text; then the list is redrawn.
    virtual void SetRow(const std::string& source, int icon, int position,
                        const std::string& text) = 0;
    // Adds a row to the Errors list (icon index 2) for `source` with
    // `message` and `status` (-1 failed, -2 the target exists, message then
    // empty), then repopulates and redraws it. The path and the message are
    // handed over apart, so a "|" in a file name never splits them.
    virtual void AddErrorRow(const std::string& source, const std::string& message,
                             int status) = 0;
    // A message box with an OK button; an empty caption means the
    // application's title.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

class CConversionDriver {
public:
    // `programFolder` (ending with "/") holds Wexmorl.so.
    CConversionDriver(CConversionView& view, std::string programFolder);
    ~CConversionDriver();
    CConversionDriver(const CConversionDriver&) = delete;
    CConversionDriver& operator=(const CConversionDriver&) = delete;

    // One attempt: 1 converted; -1 failed; -2 the source or target does not
    // suit a super-fast row, or the source cannot be read; 0 the target exists
    // already. Returns once the attempt has ended. User-interface thread only.
    int ConvertFile(const std::string& strSource, const std::string& strTarget,
                    const std::string& strSize, const std::string& strFrameRate,
                    const std::string& strSampleRate, const std::string& strAudioBitrate,
                    const std::string& strVideoBitrate, int nFormat, bool bRetry);

    // Shows a failure of a file in its row and in the Errors list (nothing
    // when the Conversions list is empty).
    void ReportFileError(const std::string& strSource, const std::string& strMessage);

    // The source's video bitrate in kbit/s from the library; -1 (after the
    // "Installation Error" box) when the library is missing, -1 also when it
    // lacks the entry point.
    int GetSourceVideoBitrate(const std::string& strPath);

    // Answers the argument list's bitrate questions in place of
    // GetSourceVideoBitrate (which it may call itself).
    void SetBitrateQuery(std::function<int(const std::string&)> query) { m_bitrateQuery = std::move(query); }

    // For Cancel and closing: asks a running attempt to stop. Does nothing when
    // none runs or the library has no StopConversion. Any thread.
    void StopConversion();

    bool IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    // The argument list of the current (or last) attempt, element 0 included.
    const std::vector<std::string>& GetArguments() const { return m_argv; }
    // The error text of the last attempt.
    const std::string& GetErrorText() const { return m_strError; }

private:
    void RunConversion();
    void PollUntilFinished(const std::string& source, const std::string& target,
                           double units);

    CConversionView& m_view;
    std::string m_programFolder;
    std::vector<std::string> m_argv;

    // Written by the worker before it clears m_bRunning (release); read by the
    // user-interface thread after it has seen it clear (acquire).
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bSuccess{true};
    std::string m_strError;
    bool m_bLoadFailed = false;
    std::function<int(const std::string&)> m_bitrateQuery;

    std::thread m_worker;
    std::mutex m_finishLock;
    std::condition_variable m_finished;
};
