"""A boot script's run as the console shows it, for the boot script tests."""
import os
import subprocess


def run_on_console(argv, seconds):
    """Status and output, standard output and error together as on the
    console; a run still going after seconds fails (status None), and is
    killed with all it started."""
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
    try:
        said, _ = child.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, 9)
        child.communicate()
        return None, f"(still running after {seconds} s)"
    return child.returncode, said.decode("utf-8", "replace")
