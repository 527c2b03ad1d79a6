#!/usr/bin/env python3
"""Sweeps Rp_MAX over a few of its values and prints the average proximity at each.

Usage: sweep-rp.py --port /dev/ttyACM0     (or the port vx-evm-sim prints)
The tool is vx200-evm on the PATH, or the program $VX200_EVM names."""
import json
import os
import subprocess
import sys

TOOL = os.environ.get("VX200_EVM", "vx200-evm")
BOARD = sys.argv[1:]


def vx(*args):
    return subprocess.run([TOOL, *args, *BOARD], check=True, capture_output=True, text=True).stdout


for value in ["48.481kOhm", "21.547kOhm", "12.12kOhm", "5.387kOhm"]:
    vx("write", f"Rp_MAX={value}")
    lines = vx("stream", "--seconds", "1", "--interval", "1", "--format", "jsonl", "--proximity-only")
    samples = [json.loads(line)["proximity"] for line in lines.splitlines()]
    print(f"Rp_MAX {value:>11}: average proximity {sum(samples) / len(samples):8.1f} over {len(samples)} samples")
