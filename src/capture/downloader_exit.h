#pragma once

// Exit codes of the downloader program.
enum DownloaderExit {
    kDownloadOk = 0,
    kDownloadBadArguments = 2,
    kDownloadNetworkFailure = 3,
    kDownloadNoVideo = 4,
    kDownloadCancelled = 5,
    kDownloadFileError = 6,
};
