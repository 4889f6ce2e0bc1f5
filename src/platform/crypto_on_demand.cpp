// The few OpenSSL functions the updater calls, loading libcrypto at the first
// call: a start that checks no update does not load it. This file stands in
// for linking libcrypto; it is compiled with hidden visibility, so the
// library's own calls between its functions never land here.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/on_demand_library.h"

namespace {
// A function-local static, so libcrypto is opened at the first call of any wrapper below rather
// than at start, and C++ makes that first initialization happen once even across threads.
OnDemandLibrary& Crypto() {
    static OnDemandLibrary library("libcrypto.so.3");  // OpenSSL 3's soname
    return library;
}
}  // namespace

extern "C" {

// In each wrapper, QV_ON_DEMAND_REAL declares `real` for the same-named function through Crypto().
// A null `real` makes this wrapper return nullptr, just as a failed lookup of the digest would.
const EVP_MD* EVP_sha256(void) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_sha256);
    return real ? real() : nullptr;
}

// Without the library this returns 0, OpenSSL's failure value, and leaves md and size unwritten.
int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE* impl) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_Digest);
    return real ? real(data, count, md, size, type, impl) : 0;
}

EVP_MD_CTX* EVP_MD_CTX_new(void) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_MD_CTX_new);
    return real ? real() : nullptr;
}

// The void wrappers simply skip the call when `real` is null.
void EVP_MD_CTX_free(EVP_MD_CTX* ctx) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_MD_CTX_free);
    if (real) real(ctx);
}

// 0 is the failure result of OpenSSL's init functions, so callers see an ordinary failure.
int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestInit_ex);
    return real ? real(ctx, type, impl) : 0;
}

int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* data, size_t count) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestUpdate);
    return real ? real(ctx, data, count) : 0;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* size) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestFinal_ex);
    return real ? real(ctx, md, size) : 0;
}

// Returns 0 without the library, leaving ctx and pctx as they were.
int EVP_DigestSignInit(EVP_MD_CTX* ctx, EVP_PKEY_CTX** pctx, const EVP_MD* type, ENGINE* e, EVP_PKEY* pkey) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestSignInit);
    return real ? real(ctx, pctx, type, e, pkey) : 0;
}

// Returns 0 without the library, with sig and siglen untouched.
int EVP_DigestSign(EVP_MD_CTX* ctx, unsigned char* sig, size_t* siglen, const unsigned char* tbs, size_t tbslen) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestSign);
    return real ? real(ctx, sig, siglen, tbs, tbslen) : 0;
}

int EVP_DigestVerifyInit(EVP_MD_CTX* ctx, EVP_PKEY_CTX** pctx, const EVP_MD* type, ENGINE* e, EVP_PKEY* pkey) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestVerifyInit);
    return real ? real(ctx, pctx, type, e, pkey) : 0;
}

// Returns 0 without the library, which a caller of EVP_DigestVerify sees as a failed or negative
// check, never as a match.
int EVP_DigestVerify(EVP_MD_CTX* ctx, const unsigned char* sig, size_t siglen, const unsigned char* tbs,
                     size_t tbslen) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_DigestVerify);
    return real ? real(ctx, sig, siglen, tbs, tbslen) : 0;
}

// Returns null without the library, the same value OpenSSL gives when it cannot make a context.
EVP_PKEY_CTX* EVP_PKEY_CTX_new_id(int id, ENGINE* e) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_CTX_new_id);
    return real ? real(id, e) : nullptr;
}

void EVP_PKEY_CTX_free(EVP_PKEY_CTX* ctx) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_CTX_free);
    if (real) real(ctx);
}

int EVP_PKEY_keygen_init(EVP_PKEY_CTX* ctx) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_keygen_init);
    return real ? real(ctx) : 0;
}

// Returns 0 without the library, with *key left as it was.
int EVP_PKEY_keygen(EVP_PKEY_CTX* ctx, EVP_PKEY** key) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_keygen);
    return real ? real(ctx, key) : 0;
}

void EVP_PKEY_free(EVP_PKEY* key) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_free);
    if (real) real(key);
}

// 0 is NID_undef, so without the library no key type compares equal.
int EVP_PKEY_get_id(const EVP_PKEY* key) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_get_id);
    return real ? real(key) : 0;
}

int EVP_PKEY_get_base_id(const EVP_PKEY* key) {
    QV_ON_DEMAND_REAL(Crypto(), EVP_PKEY_get_base_id);
    return real ? real(key) : 0;
}

// The PEM readers return null, OpenSSL's value for no key read, and leave *x untouched.
EVP_PKEY* PEM_read_PUBKEY(FILE* fp, EVP_PKEY** x, pem_password_cb* cb, void* u) {
    QV_ON_DEMAND_REAL(Crypto(), PEM_read_PUBKEY);
    return real ? real(fp, x, cb, u) : nullptr;
}

EVP_PKEY* PEM_read_PrivateKey(FILE* fp, EVP_PKEY** x, pem_password_cb* cb, void* u) {
    QV_ON_DEMAND_REAL(Crypto(), PEM_read_PrivateKey);
    return real ? real(fp, x, cb, u) : nullptr;
}

// The PEM writers return 0 without the library, and nothing is written to fp.
int PEM_write_PUBKEY(FILE* fp, const EVP_PKEY* x) {
    QV_ON_DEMAND_REAL(Crypto(), PEM_write_PUBKEY);
    return real ? real(fp, x) : 0;
}

// As with the other writers, 0 means failure, and enc, kstr and the callback go unused.
int PEM_write_PrivateKey(FILE* fp, const EVP_PKEY* x, const EVP_CIPHER* enc, const unsigned char* kstr, int klen,
                         pem_password_cb* cb, void* u) {
    QV_ON_DEMAND_REAL(Crypto(), PEM_write_PrivateKey);
    return real ? real(fp, x, enc, kstr, klen, cb, u) : 0;
}

}  // extern "C"
