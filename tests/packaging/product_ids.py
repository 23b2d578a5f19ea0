#!/usr/bin/env python3
"""The USB ids the installed files must name, read from config.xml with Python's own XML parser, so
the build's generator is checked by a second reader rather than by itself.

  product_ids.py CONFIG.xml udev|modalias

prints, sorted and without repeats, one line per id in the form the rule or the metadata writes it."""
import sys
import xml.etree.ElementTree as ElementTree

BLUETOOTH_MODE = 2


def hex_id(text):
    return int(text, 16)  # "0x1209" and "1209" alike


def main(config, form):
    lines = set()
    for mode in ElementTree.parse(config).getroot().iter("mode"):
        vid, pid = hex_id(mode.get("vid")), hex_id(mode.get("pid"))
        bluetooth = int(mode.get("value")) == BLUETOOTH_MODE
        if form == "udev":
            lines.add(f'SUBSYSTEM=="hidraw", KERNELS=="0005:{vid:04X}:{pid:04X}.*", TAG+="uaccess"' if bluetooth else
                      f'SUBSYSTEM=="hidraw", ATTRS{{idVendor}}=="{vid:04x}", ATTRS{{idProduct}}=="{pid:04x}", TAG+="uaccess"')
        else:
            lines.add(f"hid:b0005g*v{vid:08X}p{pid:08X}" if bluetooth else f"usb:v{vid:04X}p{pid:04X}d*")
    print("\n".join(sorted(lines)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
