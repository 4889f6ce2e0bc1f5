#pragma once
#include <string>
#include <vector>

// Names of the files an update passes around.

inline constexpr const char* kUpdateListFile = "HV_config.txt";        // full paths
inline constexpr const char* kUpdateListCopyFile = "HV_config_copy.txt";  // bare names
inline constexpr const char* kUpdateManifestFile = "HV_manifest.sha256";  // sha256sum format
inline constexpr const char* kUpdateVersionFile = "version.info";
inline constexpr const char* kUpdateFeedFile = "info.xml";
inline constexpr const char* kAlertFeedFile = "alert_info.xml";
inline constexpr const char* kAlertPictureFile = "alert.png";
inline constexpr const char* kUpdateJournalFile = "HV_journal.txt";
inline constexpr const char* kUpdateHandOffFile = "HV_handoff.txt";  // program -> updater
inline constexpr const char* kUpdateOutcomeFile = "HV_outcome.txt";  // updater -> program
inline constexpr const char* kUpdatePendingFile = "HV_downloaded.txt";  // a complete download's release
// The public key the feed signatures are checked with, in the program folder.
inline constexpr const char* kFeedPublicKeyFile = "update_feed_key.pem";
inline constexpr std::size_t kMaxUpdateNameBytes = 255;

// The updater's file name for a program executable name (compared without
// regard to case), or empty when the program has none.
std::string UpdaterNameFor(const std::string& programFileName);

// The part of an address after its last "/", with trailing "_" removed.
std::string BareNameFromUrl(const std::string& url);

// Empty when `name` may be stored as an update file; else the reason. A safe
// name is a bare file name: not empty, at most kMaxUpdateNameBytes, without
// "/", "\", control characters or a leading ".", and not one of the list,
// manifest, journal, hand-off, outcome, feed or version file names.
std::string UpdateNameProblem(const std::string& name);

// Empty when every name is safe and none repeats (compared without regard to
// case); else the reason for the first refused one.
std::string UpdateNamesProblem(const std::vector<std::string>& names);
