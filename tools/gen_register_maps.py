#!/usr/bin/env python3
"""Writes the built-in register map documents res/configs/default_VX2x0.js.

The documents are UTF-8 with a byte-order mark and CR LF line ends. Numbers
are written from their text so that values such as 16.160 keep their digits.

Usage: gen_register_maps.py [output directory]   (default: res/configs)
"""

import os
import sys


class Num:
    """A JSON number written exactly as given."""

    def __init__(self, text):
        float(text)  # reject typos early
        self.text = text


def n(text):
    return Num(str(text))


# --- building blocks -------------------------------------------------------

def rng(*pairs):
    """rng(("0x00", "0x1F")) for a pair, rng("0x00", "0x01") for singletons."""
    return [list(p) if isinstance(p, tuple) else [p] for p in pairs]


def entry(code, alias, desc, level, size, read, write=None, parent=None,
          byte_mask=None, range_=None, write_mask=None, read_mask=None,
          widgets=None):
    types = {"r": read}
    if write:
        types["w"] = write
    e = {"alias": alias, "desc": desc, "code": code, "level": n(level),
         "size": n(size), "types": types}
    if parent:
        e["parent"] = parent
    if byte_mask:
        e["byteMask"] = byte_mask
    if range_:
        e["range"] = range_
    if write_mask:
        e["writeMask"] = write_mask
    if read_mask:
        e["readMask"] = read_mask
    if widgets:
        e["widgets"] = widgets
    return e


def widget(kind, fmt_type, args, range_=None, style=None):
    w = {}
    if range_:
        w["range"] = range_
    w["format"] = {"type": fmt_type, "arg": args}
    if style:
        w["style"] = style
    return {kind: w}


def numeric(width=None):
    args = {"fig": n(0)}
    if width is not None:
        args["width"] = n(width)
    return args


def power(scale, exp_scale, exp_offset, base, zero, unit, fig):
    return {"scale": n(scale), "expScale": n(exp_scale),
            "expOffset": n(exp_offset), "offset": n(0), "base": n(base),
            "zero": zero, "unit": unit, "fig": n(fig)}


def text_map(pairs):
    return {"map": dict(pairs), "keyWidth": n(2)}


RP_KOHMS = [
    "3926.991", "3141.593", "2243.995", "1745.329", "1308.997", "981.748",
    "747.998", "581.776", "436.332", "349.066", "249.333", "193.926",
    "145.444", "109.083", "83.111", "64.642", "48.481", "38.785", "27.704",
    "21.547", "16.160", "12.120", "9.235", "7.182", "5.387", "4.309",
    "3.078", "2.394", "1.796", "1.347", "1.026", "0.798",
]


def rp_map(first_code):
    values = {"0x%02X" % (first_code + i): Num(v) for i, v in enumerate(RP_KOHMS)}
    return {"map": values, "keyWidth": n(2), "unit": "kOhms", "fig": n(3)}


STATUS_STYLE = {"type": "map", "arg": {"map": {
    "0x00": "QLabel { background-color : #CCFFCC; } ",
    "0x01": "QLabel { background-color : #FFCCCC; } ",
}, "keyWidth": n(2)}}


def status_bit(alias, mask, when_clear, when_set):
    return entry("0x20", alias, alias, 1, 1, "Read Bit", parent="STATUS",
                 byte_mask=mask, range_=rng(("0x00", "0x01")),
                 widgets=widget("label", "map",
                                text_map([("0x00", when_clear), ("0x01", when_set)]),
                                rng(("0x00", "0x01")), STATUS_STYLE))


def read_byte(code, alias, desc, widgets=None):
    return entry(code, alias, desc, 0, 1, "Read Byte", widgets=widgets)


def rw_byte(code, alias, desc, range_=None, write_mask=None, widgets=None):
    return entry(code, alias, desc, 0, 1, "Read Byte", "Write Byte",
                 range_=range_, write_mask=write_mask, widgets=widgets)


def rw_bits(code, alias, desc, size, parent, mask, range_, widgets):
    return entry(code, alias, desc, 1, size, "Read Bit", "Write Bit",
                 parent=parent, byte_mask=mask, range_=range_, widgets=widgets)


def threshold_raw(code, alias, desc, size, range_):
    return entry(code, alias, desc, 1, size, "Read Byte", "Write Byte",
                 range_=range_, widgets=widget("spinbox", "numeric", numeric(), range_))


# --- VX200 -----------------------------------------------------------------

def vx200():
    r00_1f = rng(("0x00", "0x1F"))
    r20_3f = rng(("0x20", "0x3F"))
    r00_01 = rng(("0x00", "0x01"))
    r00_80 = rng(("0x00", "0x80"))
    r_raw = rng(("0x0000", "0x8000"))
    r_int = rng("0x00", "0x01", "0x02", "0x04")
    return [
        ("REVISION_ID", read_byte("0x00", "Revision ID", "Read the revision ID",
                                  widget("label", "numeric", numeric()))),
        ("MAX_RP_CONFIGURATION", rw_byte(
            "0x01", "Rp_MAX", "Set the maximum parallel resistance (Rp)", r00_1f,
            widgets=widget("combobox", "map", rp_map(0x00), r00_1f))),
        ("MIN_RP_CONFIGURATION", rw_byte(
            "0x02", "Rp_MIN", "Set the minimum parallel resistance (Rp)", r20_3f,
            write_mask="0x20", widgets=widget("combobox", "map", rp_map(0x20), r20_3f))),
        ("SENSOR_FREQUENCY", rw_byte(
            "0x03", "Sensor Frequency", "Set the minimum resonating frequency",
            widgets=widget("combobox", "power",
                           power("2.500", "0.014505366985784741", 0, 10, False, "kHz", 3),
                           rng(("0x00", "0xDD"))))),
        ("VX_CONFIG", rw_byte("0x04", "VX Configuration", "Configure the VX", r00_1f)),
        ("VX_AMPLITUDE", rw_bits(
            "0x04", "Amplitude", "Set the oscillation amplitude", 2, "VX_CONFIG", "0x18",
            rng(("0x00", "0x02")),
            widget("combobox", "power", power("1.0", "1.0", 0, 2, False, "V", 0),
                   rng(("0x00", "0x02"))))),
        ("VX_RESPTIME", rw_bits(
            "0x04", "Response Time", "Set the response time", 3, "VX_CONFIG", "0x07",
            rng(("0x02", "0x07")),
            widget("combobox", "power", power(96, "1.0", -1, 2, True, "cycles", 0),
                   rng(("0x02", "0x07"))))),
        ("CLOCK_CONFIGURATION", rw_byte(
            "0x05", "Clock Configuration", "Configure the clock", rng(("0x00", "0x03")))),
        ("CLOCK_CLKSEL", rw_bits(
            "0x05", "Clock Selection (CLK_SEL)", "Select the frequency counter clock source",
            1, "CLOCK_CONFIGURATION", "0x02", r00_01,
            widget("combobox", "map", text_map([
                ("0x01", "External Crystal (XIN/XOUT)"),
                ("0x00", "External Time-Base Clock (TBCLK)")]), r00_01))),
        ("CLOCK_CLKPD", rw_bits(
            "0x05", "Clock Power Down (CLK_PD)", "Enables/Disables frequency counter clock",
            1, "CLOCK_CONFIGURATION", "0x01", r00_01,
            widget("combobox", "map", text_map([
                ("0x00", "Enable Frequency Counter Clock"),
                ("0x01", "Disable Frequency Counter Clock")]), r00_01))),
        ("COMPARATOR_THRESHOLD_HIGH_LSB", rw_byte(
            "0x06", "Comparator Threshold High LSB", "Set the High Threshold LSB",
            rng(("0x00", "0xFF")))),
        ("COMPARATOR_THRESHOLD_HIGH_MSB", rw_byte(
            "0x07", "Comparator Threshold High MSB", "Set the High Threshold MSB", r00_80)),
        ("COMPARATOR_THRESHOLD_HIGH_RAW", threshold_raw(
            "0x06", "Comparator Threshold High", "Set the High Threshold", 2, r_raw)),
        ("COMPARATOR_THRESHOLD_LOW_LSB", rw_byte(
            "0x08", "Comparator Threshold Low LSB", "Set the Low Threshold LSB",
            rng(("0x00", "0xFF")))),
        ("COMPARATOR_THRESHOLD_LOW_MSB", rw_byte(
            "0x09", "Comparator Threshold Low MSB", "Set the Low Threshold MSB", r00_80)),
        ("COMPARATOR_THRESHOLD_LOW_RAW", threshold_raw(
            "0x08", "Comparator Threshold Low", "Set the Low Threshold", 2, r_raw)),
        ("INT_PIN_CONFIG", rw_byte(
            "0x0A", "INT Pin Configuration", "Configure the interrupt pin function", r_int)),
        ("INT_PIN_MODE", rw_bits(
            "0x0A", "INTB Pin Mode", "Sets the interrupt (INTB Pin) mode", 3,
            "INT_PIN_CONFIG", "0x07", r_int,
            widget("combobox", "map", text_map([
                ("0x00", "Disabled"), ("0x01", "Wake-up"), ("0x02", "Comparator"),
                ("0x04", "Data Ready (DRDY)")]), r_int))),
        ("POWER_CONFIG", rw_byte("0x0B", "Power Configuration", "Power Configuration", r00_01)),
        ("POWER_MODE", rw_bits(
            "0x0B", "Power Mode", "Sets the power state", 1, "POWER_CONFIG", "0x01", r00_01,
            widget("combobox", "map", text_map([("0x00", "Stand-By"), ("0x01", "Active")]),
                   r00_01))),
        ("STATUS", entry("0x20", "Status", "Read Status", 0, 1, "Read Byte", read_mask="0xF0")),
        ("STATUS_OSC", status_bit(
            "Oscillator Status", "0x80", "Oscillator Running", "Oscillator Stopped")),
        ("STATUS_DRDYB", status_bit(
            "Data Ready (DRDY) Status", "0x40", "Data Ready", "Data Not Ready")),
        ("STATUS_WAKEUP", status_bit(
            "Wake-up Status", "0x20", "Wake-up Triggered", "Wake-up Idle")),
        ("STATUS_COMPARATOR", status_bit(
            "Comparator Status", "0x10", "Proximity Data rises above Threshold High",
            "Proximity Data falls below Threshold Low")),
        ("PROXIMITY_DATA_LSB", read_byte(
            "0x21", "Proximity Data LSB", "Read the proximity data LSB")),
        ("PROXIMITY_DATA_MSB", read_byte(
            "0x22", "Proximity Data MSB", "Read the proximity data MSB")),
        ("PROXIMITY_DATA_RAW", entry(
            "0x21", "Proximity Data (Raw)", "Proximity Data (Raw)", 1, 2, "Read Byte",
            widgets=widget("label", "numeric", numeric(4)))),
        ("OUTPUT_DATA_RATE_LSB", read_byte(
            "0x23", "Frequency Counter LSB", "Read the Frequency Counter LSB")),
        ("OUTPUT_DATA_RATE_MID", read_byte(
            "0x24", "Frequency Counter Mid-Byte", "Read the Frequency Counter Mid-Byte")),
        ("OUTPUT_DATA_RATE_MSB", read_byte(
            "0x25", "Frequency Counter MSB", "Read the Frequency Counter MSB")),
        ("OUTPUT_DATA_RATE_RAW", entry(
            "0x23", "Frequency Counter Data (Raw)", "Frequency Counter Data (Raw)", 1, 3,
            "Read Byte", widgets=widget("label", "numeric", numeric(6)))),
    ]


# --- VX240 and VX250: single-byte thresholds and proximity data ---------------

def vx240(proximity_raw_size=2):
    r00_80 = rng(("0x00", "0x80"))
    changes = {
        "COMPARATOR_THRESHOLD_HIGH_LSB": rw_byte(
            "0x07", "Comparator Threshold High", "Set the High Threshold", r00_80),
        "COMPARATOR_THRESHOLD_LOW_LSB": rw_byte(
            "0x09", "Comparator Threshold Low", "Set the Low Threshold", r00_80),
        "COMPARATOR_THRESHOLD_HIGH_RAW": threshold_raw(
            "0x07", "Comparator Threshold High", "Set the High Threshold", 1, r00_80),
        "COMPARATOR_THRESHOLD_LOW_RAW": threshold_raw(
            "0x09", "Comparator Threshold Low", "Set the Low Threshold", 1, r00_80),
        "PROXIMITY_DATA_LSB": read_byte("0x22", "Proximity Data", "Read the proximity data"),
        "PROXIMITY_DATA_RAW": entry(
            "0x22", "Proximity Data (Raw)", "Proximity Data (Raw)", 1, proximity_raw_size,
            "Read Byte", widgets=widget("label", "numeric", numeric(2))),
    }
    dropped = {"COMPARATOR_THRESHOLD_HIGH_MSB", "COMPARATOR_THRESHOLD_LOW_MSB",
               "PROXIMITY_DATA_MSB"}
    return [(key, changes.get(key, value)) for key, value in vx200() if key not in dropped]


def vx250():
    return [(key, value) for key, value in vx240(proximity_raw_size=1)
            if not key.startswith("OUTPUT_DATA_RATE_")]


DESCRIPTION = {
    "COMPANYNAME": "Corvale",
    "PRODUCTNAME": "VX200 EVM GUI",
    "PRODUCTVERSION": "1.0.3.0",
    "NAME": "Register Object File",
    "DEVICE": "VX200",
    "FIRMWARE": "0x0300",
}


# --- JSON text ---------------------------------------------------------------

INDENT = "    "


def scalar(value):
    if isinstance(value, Num):
        return value.text
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    raise TypeError("unexpected value %r" % (value,))


def inline(value):
    """Arrays (ranges) are short enough to stay on one line."""
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    return scalar(value)


def dump(value, depth=0):
    if not isinstance(value, dict):
        return inline(value)
    if not value:
        return "{}"
    pad = INDENT * (depth + 1)
    members = [pad + scalar(k) + ": " + dump(v, depth + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(members) + "\n" + INDENT * depth + "}"


def document(entries):
    top = {"DESCRIPTION": DESCRIPTION}
    top.update(entries)
    return dump(top) + "\n"


def write(path, text):
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "res", "configs")
    for name, entries in (("VX200", vx200()), ("VX240", vx240()), ("VX250", vx250())):
        write(os.path.join(out, "default_%s.js" % name), document(entries))


if __name__ == "__main__":
    main()
