#pragma once
#include <functional>
#include <string>
#include <vector>

// The target name and the argument list of one conversion attempt, as the
// conversion library receives them. Element 0 of the list, the program folder,
// is added by the caller before BuildArguments appends the rest.

// Asks for a source's video bitrate in kbit/s (-1 when it cannot be read).
using SourceBitrateQuery = std::function<int(const std::string& path)>;

// Appends `name` and then `value` as two elements.
void AddArgument(std::vector<std::string>& argv, const std::string& name,
                 const std::string& value);

// The target file name for the source file name `strName` (no folder): for
// row 0 the name itself, else its stem followed by the row's extension.
std::string GetOutputFileName(int nFormat, const std::string& strName);

// Appends "-y", the quoted source, the row's options (the second attempt's
// when bRetry), the video bitrate, size, frame rate, sample rate, audio
// bitrate and the quoted target. The five texts are the conversion settings
// as the settings pane delivers them; `getSourceBitrate` is asked only where
// the video bitrate depends on the source.
void BuildArguments(std::vector<std::string>& argv, const std::string& strSize,
                    const std::string& strFrameRate, const std::string& strSampleRate,
                    const std::string& strAudioBitrate, const std::string& strVideoBitrate,
                    int nFormat, const std::string& strSource, const std::string& strTarget,
                    bool bRetry, const SourceBitrateQuery& getSourceBitrate);
