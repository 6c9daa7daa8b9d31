# Sourced by .ci/run and scripts/test, which print each step's CPU time beside its wall time: on
# a machine shared with other work the wall time says little about what a step itself costs.

cpu_ticks=$(getconf CLK_TCK)

# Sets cpu_s to the CPU seconds (user and system) that this shell, and the children it has
# waited for with theirs, have used so far. It reads the shell's own record without starting a
# process, so it counts the same in a subshell.
read_cpu_s() {
    local stat fields
    read -r stat <"/proc/$BASHPID/stat"
    # The fields after the command's name: the times are the 12th to 15th of them.
    read -ra fields <<<"${stat##*) }"
    cpu_s=$(((fields[11] + fields[12] + fields[13] + fields[14]) / cpu_ticks))
}
