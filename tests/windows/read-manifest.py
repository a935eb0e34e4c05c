#!/usr/bin/env python3
"""Reads the manifest a Windows program carries (resource type 24, id 1)
and prints what Windows takes from it, one fact a line:
  executionLevel asInvoker
  supportedOS {...}
  dpiAware true/pm
  dpiAwareness PerMonitorV2, PerMonitor
  activeCodePage UTF-8
  dependency Microsoft.Windows.Common-Controls 6.0.0.0
Fails when the program has no such resource or it is no XML.
Usage: read-manifest.py PROGRAM.exe
"""
import struct
import sys
import xml.etree.ElementTree as ET


def manifest(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    section_list = []
    for i in range(sections):
        _, vsize, rva, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        section_list.append((rva, max(vsize, rawsize), rawptr))

    def offset(rva):
        for start, size, raw in section_list:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit("address outside the sections")

    base = offset(resource_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<12xHH", data, base + directory)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    def child(directory, wanted):
        for name, target in entries(directory):
            if name == wanted and target & 0x80000000:
                return target & 0x7FFFFFFF
        raise SystemExit("no manifest resource")

    languages = child(child(0, 24), 1)
    for _, target in entries(languages):
        rva, size = struct.unpack_from("<II", data, base + target)
        return data[offset(rva):offset(rva) + size]
    raise SystemExit("no manifest resource")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def main(path):
    with open(path, "rb") as f:
        root = ET.fromstring(manifest(f.read()))
    for element in root.iter():
        name = local(element.tag)
        if name == "requestedExecutionLevel":
            print("executionLevel", element.get("level"))
        elif name == "supportedOS":
            print("supportedOS", element.get("Id"))
        elif name in ("dpiAware", "dpiAwareness", "activeCodePage"):
            print(name, (element.text or "").strip())
        elif name == "dependentAssembly":
            for identity in element:
                print("dependency", identity.get("name"), identity.get("version"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
