/*
 * Wraps OpenSSL libcrypto for the updater's SHA-256 checksums and Ed25519 feed signatures. Each
 * OpenSSL object and FILE is held by a unique_ptr with its own deleter, so every early return
 * frees it. Files are opened through OpenForRead, which refuses a final symbolic link, and keys
 * are loaded through ReadKey, which accepts only Ed25519; verifying, signing and FeedKeyUsable
 * share those checks. Failures never throw: they come back as false or an empty string.
 */
#include "updater/update_crypto.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

struct PkeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct MdCtxFree { void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); } };
struct FileClose { void operator()(FILE* f) const { std::fclose(f); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using File = std::unique_ptr<FILE, FileClose>;

// Each byte gives two lower-case digits, high nibble first: 0xA7 becomes "a7", so a 32-byte digest
// becomes 64 characters.
std::string Hex(const unsigned char* data, unsigned len) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

File OpenForRead(const std::string& path) {
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link; O_CLOEXEC keeps
    // the descriptor out of processes started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    // When fdopen fails, no FILE owns the descriptor, so it is closed here and a null File is
    // returned.
    if (!f) ::close(fd);
    return File(f);
}

Pkey ReadKey(const std::string& path, bool isPrivate) {
    File f = OpenForRead(path);
    if (!f) return nullptr;
    EVP_PKEY* key = isPrivate ? PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr)
                              : PEM_read_PUBKEY(f.get(), nullptr, nullptr, nullptr);
    // A PEM file holding any other key type, such as RSA, counts as no key, so no Ed25519
    // operation is ever run with it.
    if (key && EVP_PKEY_get_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return Pkey(key);
}

}  // namespace

std::string Sha256OfFile(const std::string& path) {
    File f = OpenForRead(path);
    if (!f) return {};
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    // Reads in 64 KiB blocks. A read shorter than the buffer means end of file or an error, and
    // ferror tells them apart. A file of exactly 65536 bytes takes one more read that returns 0,
    // and an empty file yields the digest of no bytes.
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) return {};
        if (n < buffer.size()) {
            if (std::ferror(f.get())) return {};
            break;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1) return {};
    return Hex(digest, len);
}

struct Sha256Stream::Impl {
    MdCtx ctx{EVP_MD_CTX_new()};
    // Declared after ctx, so it is initialised once ctx exists; a failed allocation or init leaves
    // ok false and makes every later call a no-op.
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
};

Sha256Stream::Sha256Stream() : m_impl(new Impl) {}
Sha256Stream::~Sha256Stream() { delete m_impl; }

void Sha256Stream::Update(const char* data, std::size_t size) {
    // Once an update fails, ok stays false and later data is ignored, so HexDigest returns empty
    // rather than a digest of only part of the bytes.
    if (m_impl->ok && size > 0) m_impl->ok = EVP_DigestUpdate(m_impl->ctx.get(), data, size) == 1;
}

std::string Sha256Stream::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (!m_impl->ok || EVP_DigestFinal_ex(m_impl->ctx.get(), digest, &len) != 1) return {};
    // Finalising consumes the context, so a second HexDigest call returns empty.
    m_impl->ok = false;
    return Hex(digest, len);
}

std::string Sha256OfBytes(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr) != 1) return {};
    return Hex(digest, len);
}

bool VerifyFeedSignature(const std::string& data, const std::string& signature,
                         const std::string& publicKeyPath) {
    // An Ed25519 signature is always 64 bytes, so any other length fails before the key file is
    // read.
    if (signature.size() != 64) return false;
    Pkey key = ReadKey(publicKeyPath, false);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return false;
    // Ed25519 takes no separate digest: the digest type is null, and EVP_DigestVerify checks the
    // whole message in one call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

bool FeedKeyUsable(const std::string& publicKeyPath) {
    const Pkey key = ReadKey(publicKeyPath, false);
    return key && EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_ED25519;
}

std::string SignFeed(const std::string& data, const std::string& privateKeyPath) {
    Pkey key = ReadKey(privateKeyPath, true);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return {};
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    // len goes in as the buffer size and comes back as the number of bytes written, which the
    // resize keeps.
    std::size_t len = 64;
    std::string sig(len, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return {};
    sig.resize(len);
    return sig;
}

bool GenerateFeedKeyPair(const std::string& privateKeyPath, const std::string& publicKeyPath) {
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return false;
    Pkey key(raw);
    // The private key file is created with mode 0600, or truncated if it exists, and is never
    // reached through a final symbolic link. The public file is opened only after the private key
    // was written.
    const int fd = ::open(privateKeyPath.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    File priv(::fdopen(fd, "wb"));
    if (!priv) { ::close(fd); return false; }
    if (PEM_write_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return false;
    File pub(std::fopen(publicKeyPath.c_str(), "wb"));
    return pub && PEM_write_PUBKEY(pub.get(), key.get()) == 1;
}
