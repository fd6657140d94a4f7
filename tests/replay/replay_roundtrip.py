#!/usr/bin/env python3
"""Replays end to end: a level-1 run recorded headless plays back to the same state report
headless and in a window, so does the bot's, and a damaged, cut, foreign or contradicted replay is refused with one
line and exit code 2.

Run by CTest with GATEFALL (the game) and WORK (a scratch folder) in the environment."""
import json
import os
import re
import shutil
import signal
import subprocess
import time
import unittest
from pathlib import Path

GATEFALL = os.environ["GATEFALL"]
WORK = Path(os.environ["WORK"])
HERE = Path(__file__).resolve().parent
CONTENT = HERE.parent.parent / "content"


def run(*args, env=None, ok_codes=None):
    full_env = dict(os.environ, **(env or {}))
    result = subprocess.run([GATEFALL, *map(str, args)], capture_output=True, text=True,
                            env=full_env, timeout=280)
    if ok_codes is not None and result.returncode not in ok_codes:
        raise AssertionError(f"gatefall {' '.join(map(str, args))}: exit {result.returncode}\n"
                             f"{result.stdout}\n{result.stderr}")
    return result


def refusals(stderr):
    return [line for line in stderr.splitlines() if line.startswith("gatefall: ")]


class ReplayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        WORK.mkdir(parents=True)
        cls.replay = WORK / "level1.gfreplay"
        cls.recorded = WORK / "recorded.jsonl"
        run("--headless", "--fixed-dt", "0.0166667", "--level", 1, "--seed", 7,
            "--data-dir", WORK / "record", "--script", HERE / "level1_run.json",
            "--record", cls.replay, "--report-state", cls.recorded, ok_codes=[0])
        cls.bytes = cls.replay.read_bytes()

    def replay_report(self, name, *extra, env=None):
        report = WORK / f"{name}.jsonl"
        data = WORK / name
        run("--replay", self.replay, "--data-dir", data, "--report-state", report, *extra,
            env=env, ok_codes=[0])
        self.assertFalse((data / "save.db").exists(), "a replay never writes the player's save")
        return report.read_text()

    def test_the_run_plays_back_to_the_same_state_headless_and_in_a_window(self):
        recorded = self.recorded.read_text()
        lines = [json.loads(line) for line in recorded.splitlines()]
        final = lines[-1]
        self.assertTrue(final["final"])
        self.assertEqual(final["scene"], "levels/level1")
        # The proof is only as strong as the run: it fought, and the hero took blows.
        self.assertGreaterEqual(final["kills"], 1, final)
        self.assertLess(final["health"], 100, final)
        self.assertGreaterEqual(len(lines), 10)

        self.assertEqual(self.replay_report("headless", "--headless"), recorded)
        # llvmpipe on two threads: the shared machine's other builds keep their cores.
        windowed = self.replay_report("window",
                                      env={"SDL_VIDEODRIVER": "offscreen", "LP_NUM_THREADS": "2"})
        self.assertEqual(windowed, recorded)

    def test_a_run_recorded_in_a_window_plays_back_headless(self):
        replay = WORK / "windowed.gfreplay"
        recorded = WORK / "windowed-recorded.jsonl"
        replayed = WORK / "windowed-replayed.jsonl"
        run("--level", 1, "--seed", 11, "--data-dir", WORK / "windowed-record",
            "--script", HERE / "level1_to_the_first_gate.json", "--record", replay,
            "--report-state", recorded, ok_codes=[0],
            env={"SDL_VIDEODRIVER": "offscreen", "LP_NUM_THREADS": "2"})
        run("--headless", "--replay", replay, "--data-dir", WORK / "windowed-replay",
            "--report-state", replayed, ok_codes=[0])
        lines = recorded.read_text().splitlines()
        self.assertGreaterEqual(len(lines), 3)
        self.assertNotEqual(json.loads(lines[0])["hero"], json.loads(lines[-1])["hero"],
                            "the hero walked")
        self.assertEqual(replayed.read_text(), recorded.read_text())

    def test_the_bots_level_1_run_plays_back_in_a_window_exactly(self):
        # The bot plays through the player's own input, so its recording is a bug report too.
        # The window replays its first 10 seconds (drawing in software is slow); every report
        # line of those frames must match.
        replay = WORK / "bot.gfreplay"
        recorded = WORK / "bot-recorded.jsonl"
        replayed = WORK / "bot-replayed.jsonl"
        result = run("--autoplay", "--headless", "--level", 1, "--seed", 3,
                     "--data-dir", WORK / "bot-record", "--record", replay,
                     "--report-state", recorded, ok_codes=[0])
        self.assertEqual(json.loads(result.stdout.splitlines()[-1])["result"], "win")
        frames = 600
        run("--replay", replay, "--frames", frames, "--data-dir", WORK / "bot-replay",
            "--report-state", replayed, ok_codes=[0],
            env={"SDL_VIDEODRIVER": "offscreen", "LP_NUM_THREADS": "2"})

        def periodic(path):
            lines = [json.loads(line) for line in path.read_text().splitlines()]
            return [line for line in lines if not line.get("final") and line["frame"] <= frames]

        expected = periodic(recorded)
        self.assertEqual(len(expected), frames // 60)
        self.assertGreaterEqual(expected[-1]["kills"], 1, expected[-1])
        self.assertEqual(periodic(replayed), expected)

    def test_a_damaged_cut_or_unreadable_file_is_refused_with_one_line(self):
        middle = len(self.bytes) // 2
        cases = [
            ("tampered", self.bytes[:middle] + bytes([self.bytes[middle] ^ 0x10]) +
             self.bytes[middle + 1:], "checksum mismatch: the file is damaged or was changed"),
            ("truncated", self.bytes[:-100], "truncated: it ends without its end record (the recording was cut off)"),
            ("version", self.bytes[:8] + b"\x07\x00\x00\x00" + self.bytes[12:],
             "unknown version 7 (this build reads 1)"),
            ("empty", b"", "not a replay file (it does not start with GFREPLAY)"),
            ("missing", None, "cannot be opened"),
        ]
        for name, data, reason in cases:
            with self.subTest(name):
                bad = WORK / f"{name}.gfreplay"
                if data is not None:
                    bad.write_bytes(data)
                result = run("--headless", "--replay", bad, "--data-dir", WORK / name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(refusals(result.stderr), [f"gatefall: replay {bad}: {reason}"])

    def test_a_replay_of_other_content_is_refused_naming_both_hashes(self):
        content = WORK / "content"
        shutil.copytree(CONTENT, content)
        with open(content / "build.json", "a", encoding="utf-8") as f:
            f.write("\n")  # the same game to read, other bytes
        result = run("--headless", "--replay", self.replay, "--content-dir", content,
                     "--data-dir", WORK / "other-content")
        self.assertEqual(result.returncode, 2, result.stderr)
        lines = refusals(result.stderr)
        self.assertEqual(len(lines), 1, result.stderr)
        match = re.fullmatch(rf"gatefall: replay {re.escape(str(self.replay))} was recorded on "
                             r"content ([0-9a-f]{16}), this build has ([0-9a-f]{16})", lines[0])
        self.assertIsNotNone(match, lines[0])
        self.assertNotEqual(match.group(1), match.group(2))

    def test_an_interrupted_recording_is_whole_and_plays_back(self):
        replay = WORK / "interrupted.gfreplay"
        game = subprocess.Popen([GATEFALL, "--headless", "--level", "1", "--data-dir",
                                 WORK / "interrupted", "--record", replay],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            # The handler is in place once frames reach the file.
            for _ in range(600):
                if replay.exists() and replay.stat().st_size > 0:
                    break
                time.sleep(0.1)
            game.send_signal(signal.SIGINT)
            _, err = game.communicate(timeout=60)
        finally:
            game.kill()
        self.assertEqual(game.returncode, 0, err)
        result = run("--headless", "--replay", replay, "--data-dir", WORK / "interrupted-replay",
                     ok_codes=[0])
        self.assertRegex(result.stdout, r"replay .*: (\d+) of \1 frames played")

    def test_options_the_file_decides_are_refused(self):
        cases = [
            (["--seed", 3], "drop --seed"),
            (["--level", 2], "drop --level"),
            (["--fixed-dt", "0.02"], "drop --fixed-dt"),
            (["--monkey", 1], "drop --monkey"),
            (["--record", WORK / "again.gfreplay"], "--record and --replay do not go together"),
        ]
        for extra, reason in cases:
            with self.subTest(reason):
                result = run("--headless", "--replay", self.replay, *extra)
                self.assertEqual(result.returncode, 2, result.stderr)
                lines = refusals(result.stderr)
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(reason, lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
