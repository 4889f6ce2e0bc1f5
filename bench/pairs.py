"""Imported by the Python benches: prints interleaved pairs through
bench/pairs.sh, so every bench writes its figures the same way (both sides'
medians and every pair's figures, the median of the per-pair ratios ours /
peer and their spread, and the goal)."""
import os, subprocess

_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pairs.sh")


def pair_line(label, unit, ours_name, peer_name, goal, ours, peer):
    """ours and peer: the figures of each pair, in the same order."""
    lines = "".join(f"{o:g} {p:g}\n" for o, p in zip(ours, peer))
    out = subprocess.run(["bash", "-c", f'. "{_SCRIPT}"; pair_line "$@"', "pair_line", label, unit,
                          ours_name, peer_name, goal], input=lines, capture_output=True, text=True, check=True)
    print(out.stdout, end="", flush=True)
