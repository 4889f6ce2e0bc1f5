#pragma once
#include <cstddef>
#include <string>

// SHA-256 and the Ed25519 feed signatures (OpenSSL libcrypto).

// Lower-case hex SHA-256 of a file's bytes; empty when it cannot be read.
// The file is opened without following a final symbolic link.
std::string Sha256OfFile(const std::string& path);
std::string Sha256OfBytes(const std::string& bytes);

// A SHA-256 taken piece by piece, as the bytes arrive.
class Sha256Stream {
public:
    Sha256Stream();
    ~Sha256Stream();
    Sha256Stream(const Sha256Stream&) = delete;
    Sha256Stream& operator=(const Sha256Stream&) = delete;
    void Update(const char* data, std::size_t size);
    // Lower-case hex of everything given; empty after any failure.
    std::string HexDigest();

private:
    struct Impl;
    Impl* m_impl;
};

// True when `signature` (64 raw bytes) is a valid Ed25519 signature of `data`
// under the public key in the PEM file `publicKeyPath`. Any failure is false.
bool VerifyFeedSignature(const std::string& data, const std::string& signature,
                         const std::string& publicKeyPath);

// True when `publicKeyPath` holds an Ed25519 public key that signatures can
// be checked with.
bool FeedKeyUsable(const std::string& publicKeyPath);

// The Ed25519 signature (64 raw bytes) of `data` with the private key in the
// PEM file `privateKeyPath`; empty on failure.
std::string SignFeed(const std::string& data, const std::string& privateKeyPath);

// Makes a new key pair and writes both PEM files (the private one mode 0600).
bool GenerateFeedKeyPair(const std::string& privateKeyPath, const std::string& publicKeyPath);
