#pragma once
#include <functional>
#include <memory>
#include <string>
#include <future>
#include <thread>

#include "conversion/batch_runner.h"
#include "conversion/batch_view.h"
#include "conversion/conversion_settings.h"

// Connects the conversion driver to the batch dialog: Convert fits
// CBatchConvert::m_convert, Stop fits CBatchConvert::m_stopConversion.
class CBatchConversion {
public:
    // Shows a message box (an empty caption means the application's title).
    using MessageBox = std::function<void(const std::string& text, const std::string& caption)>;

    CBatchConversion(std::string programFolder, MessageBox showMessage);
    ~CBatchConversion();

    // One attempt of one file; the driver's result (1, -1, -2 or 0).
    int Convert(const conv::ConvAttempt& attempt, const CONVERSIONSETTINGS& settings,
                IBatchView& view);
    // Cancel and closing: stops the running attempt.
    void Stop();

    // Loads the conversion library on a thread of its own while the dialog
    // opens, and asks it once about `firstSource`, so the media libraries
    // behind it are loaded (and the file read) before the first attempt
    // needs them. The library stays loaded until this object goes away, so
    // each attempt's own loading and unloading costs nothing more.
    void Prepare(const std::string& firstSource);

private:
    class ViewAdapter;
    std::string m_programFolder;
    std::unique_ptr<ViewAdapter> m_view;
    std::unique_ptr<class CConversionDriver> m_driver;
    std::unique_ptr<class LoadedLibrary> m_kept;
    std::thread m_preparing;
    static constexpr int kNoAnswer = -2;  // the library could not be asked
    std::string m_firstSource;
    std::future<int> m_firstBitrate;
};
