// feed_signer: the maker's tool for the feed signatures.
//
//   feed_signer keygen <private.pem> <public.pem>
//   feed_signer sign <private.pem> <feed> [<feed>.sig]
//   feed_signer verify <public.pem> <feed> [<feed>.sig]
//   feed_signer sha256 <file>...
//
// The signature is the 64-byte Ed25519 signature of the feed's exact bytes.
#include <cstdio>
#include <string>

#include "updater/update_crypto.h"
#include "updater/update_lists.h"

namespace {

// Prints the usage text to stderr and returns 2. main passes that on as the exit status for an
// unknown command or a wrong argument count, which keeps it apart from the status 1 of a failed
// operation.
int Usage() {
    std::fprintf(stderr,
                 "usage: feed_signer keygen <private.pem> <public.pem>\n"
                 "       feed_signer sign <private.pem> <feed> [<signature>]\n"
                 "       feed_signer verify <public.pem> <feed> [<signature>]\n"
                 "       feed_signer sha256 <file>...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // keygen takes exactly two paths; any other count falls through to Usage at the end.
    if (command == "keygen" && argc == 4) {
        if (!GenerateFeedKeyPair(argv[2], argv[3])) {
            std::fprintf(stderr, "feed_signer: cannot make the key pair\n");
            return 1;
        }
        return 0;
    }
    // Each file's sum is printed as soon as it is read, so after an unreadable file the earlier
    // sums are already out and the later files are not tried.
    if (command == "sha256" && argc >= 3) {
        for (int i = 2; i < argc; ++i) {
            const std::string sum = Sha256OfFile(argv[i]);
            if (sum.empty()) {
                std::fprintf(stderr, "feed_signer: cannot read %s\n", argv[i]);
                return 1;
            }
            std::printf("%s  %s\n", sum.c_str(), argv[i]);
        }
        return 0;
    }
    if ((command == "sign" || command == "verify") && (argc == 4 || argc == 5)) {
        const std::string feedPath = argv[3];
        // Without a third path the signature sits beside the feed, e.g. feed.xml gives
        // feed.xml.sig.
        const std::string sigPath = argc == 5 ? argv[4] : feedPath + ".sig";
        std::string feed;
        // 64u << 20 is 64 MiB, the size limit passed to ReadWholeFile for a feed.
        if (!ReadWholeFile(feedPath, feed, 64u << 20)) {
            std::fprintf(stderr, "feed_signer: cannot read %s\n", feedPath.c_str());
            return 1;
        }
        if (command == "sign") {
            const std::string sig = SignFeed(feed, argv[2]);
            // An empty signature from SignFeed counts as failure, and nothing is written then.
            if (sig.empty() || !WriteNewFile(sigPath, sig)) {
                std::fprintf(stderr, "feed_signer: cannot sign %s\n", feedPath.c_str());
                return 1;
            }
            return 0;
        }
        std::string sig;
        // A signature file that cannot be read within the 1024-byte limit is reported the same way
        // as one that does not verify.
        if (!ReadWholeFile(sigPath, sig, 1024) || !VerifyFeedSignature(feed, sig, argv[2])) {
            std::fprintf(stderr, "feed_signer: %s: bad signature\n", feedPath.c_str());
            return 1;
        }
        std::printf("%s: good signature\n", feedPath.c_str());
        return 0;
    }
    // Any other command, or a known one with the wrong argument count, ends here.
    return Usage();
}
