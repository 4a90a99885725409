#!/usr/bin/env python3
"""Grows the demo catalogue to a size worth browsing: keeps the hand-written mods of mods.json (ids below
FIRST_ID) and writes after them GENERATED mods with their packages in packages/. One of them, "Lantern
Light Redux", carries the very archive of Lantern Light, so installing both meets the duplicate check;
"Cinder Steppe" lists its pictures out of their display order. Run it again after a change; it writes the
same files for the same code. Needs nothing but Python 3; make_pictures.py draws the pictures."""
import json
import random
import shutil
from pathlib import Path

HERE = Path(__file__).resolve().parent
PACKAGES = HERE / "packages"
FIRST_ID = 13
FIRST_VERSION_ID = 201
GENERATED = 52

# tag ids of tags.json: 1 maps, 2 graphics, 3 gameplay, 4 interface, 5 audio (white), 6 tools
WORDS_A = ["Amber", "Basalt", "Copper", "Dusk", "Elder", "Frost", "Gloom", "Harrow", "Iron", "Jade", "Kestrel",
           "Lumen", "Moss", "Night", "Onyx", "Pale", "Quartz", "Rust", "Salt", "Thorn", "Umber", "Vale", "Wild",
           "Yew", "Zephyr", "Ash"]
WORDS_B = ["Pass", "Keep", "Hollow", "Sounds", "Tweaks", "Banners", "Skies", "Runes", "Drums", "Tracks", "Camp",
           "Fields", "Colours", "Lights", "Steps", "Cliffs"]
AUTHORS = ["Cinderwright", "Hild Varrow", "Oarsman Pell", "Quill & Coal", "Mira Stoat", "The Lamplighters",
           "Brannoc", "Ysolde Fenn"]
TAG_SETS = [[1], [2], [3], [4], [5], [1, 3], [2, 4], [3, 5], [1, 2], [4]]


def iso(day):
    return f"2024-{1 + day // 28:02d}-{1 + day % 28:02d}T{8 + day % 12:02d}:00:00Z"


def generated_mods():
    rng = random.Random(7)
    mods = []
    version_id = FIRST_VERSION_ID
    for n in range(GENERATED):
        mod_id = FIRST_ID + n
        name = f"{WORDS_A[n % len(WORDS_A)]} {WORDS_B[(n * 7) % len(WORDS_B)]}"
        slug = name.lower().replace(" ", "-")
        created = rng.randrange(0, 300)
        updated = created + rng.randrange(0, 40)
        tags = TAG_SETS[n % len(TAG_SETS)]
        package = f"{slug}-1.0.{n % 4}.k7z"
        (PACKAGES / package).write_bytes(f"generated mod archive {slug} {n}\n".encode())
        mods.append({
            "id": mod_id, "slug": slug, "name": name, "author": AUTHORS[n % len(AUTHORS)],
            "createdAt": iso(created), "updatedAt": iso(updated), "tagIds": tags, "images": [],
            "description": f"{name} by {AUTHORS[n % len(AUTHORS)]}: one of the demo catalogue's generated mods.\n"
                           "Its archive holds a single file.",
            "versions": [{"id": version_id, "version": f"1.0.{n % 4}", "createdAt": iso(updated),
                          "downloadCount": rng.randrange(0, 4000), "package": package}]})
        version_id += 1

    # The same archive as Lantern Light's, under another mod.
    shutil.copyfile(PACKAGES / "lantern_light.k7z", PACKAGES / "lantern-light-redux.k7z")
    mods.append({
        "id": FIRST_ID + GENERATED, "slug": "lantern-light-redux", "name": "Lantern Light Redux",
        "author": "The Lamplighters", "createdAt": iso(310), "updatedAt": iso(310), "tagIds": [2], "images": [],
        "description": "A re-upload of Lantern Light's archive, file for file.",
        "versions": [{"id": version_id, "version": "1.0.0", "createdAt": iso(310), "downloadCount": 12,
                      "package": "lantern-light-redux.k7z"}]})
    version_id += 1

    # Pictures listed out of their display order: the page must show 1, 2, 3.
    steppe = PACKAGES / "cinder-steppe-1.0.0"
    steppe.mkdir(exist_ok=True)
    (steppe / "cinder_steppe.k7z").write_bytes(b"cinder steppe map archive\n")
    mods.append({
        "id": FIRST_ID + GENERATED + 1, "slug": "cinder-steppe", "name": "Cinder Steppe", "author": "Cinderwright",
        "createdAt": iso(200), "updatedAt": iso(220), "tagIds": [1],
        "images": [{"url": f"/img/mods/cinder-steppe-{view}.svg", "displayOrder": view} for view in (3, 1, 2)],
        "description": "Wide grass plains under a burning sky.\nTwo rivers, one bridge.",
        "versions": [{"id": version_id, "version": "1.0.0", "gameVersion": "1.0.3", "createdAt": iso(220),
                      "downloadCount": 77, "package": "cinder-steppe-1.0.0"}]})
    return mods


def main():
    catalogue = HERE / "mods.json"
    hand_written = [mod for mod in json.loads(catalogue.read_text()) if mod["id"] < FIRST_ID]
    mods = hand_written + generated_mods()
    lines = ",\n".join("  " + json.dumps(mod, ensure_ascii=False) for mod in mods)
    catalogue.write_text(f"[\n{lines}\n]\n")


if __name__ == "__main__":
    main()
