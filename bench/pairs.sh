# Sourced by the benches: figures of interleaved pairs.
#
# pair_stats < "ours peer" lines: prints "ours_median peer_median
# ratio_median ratio_min ratio_max", the ratio being ours/peer within each
# pair (a pair whose peer figure is 0 has no ratio).
pair_stats() {
  awk '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    NF >= 2 { o[++n] = $1; p[n] = $2; if ($2 != 0) r[++m] = $1 / $2 }
    END {
      if (!n) exit 1
      mo = median(o, n); mp = median(p, n)
      if (!m) { printf "%g %g nan nan nan\n", mo, mp; exit }
      mr = median(r, m)
      printf "%g %g %.3f %.3f %.3f\n", mo, mp, mr, r[1], r[m]
    }'
}

# pair_line LABEL UNIT OURS PEER GOAL < "ours peer" lines: one line with both
# sides' medians and every pair's figures, the median of the per-pair ratios
# and their spread (lowest to highest), and the goal as given.
pair_line() {
  local label=$1 unit=$2 ours=$3 peer=$4 goal=$5 pairs stats
  pairs=$(cat)
  stats=$(pair_stats <<<"$pairs") || { echo "$label: no pairs"; return; }
  read -r mo mp mr lo hi <<<"$stats"
  printf '%s: %s median %s %s [%s], %s median %s %s [%s]; ratio %s/%s per pair: median %s, spread %s-%s (goal %s)\n' \
    "$label" "$ours" "$mo" "$unit" "$(awk '{printf "%s%s", (NR > 1 ? " " : ""), $1}' <<<"$pairs")" \
    "$peer" "$mp" "$unit" "$(awk '{printf "%s%s", (NR > 1 ? " " : ""), $2}' <<<"$pairs")" \
    "$ours" "$peer" "$mr" "$lo" "$hi" "$goal"
}
