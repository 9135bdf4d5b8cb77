import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { test } from "node:test";
import { run } from "../desktop/support/processes.js";
import { PRODUCT, PROGRAM } from "./support/index.js";

// Wine has libraries that Windows lacks, so a start under it does not show this.
const PART_OF_WINDOWS =
  "advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt mswsock ole32 oleacc oleaut32 shell32 shlwapi user32 uxtheme " +
  "version winhttp ws2_32";

test("the program opens no console, and needs no library that is not part of Windows", async () => {
  const headers = await run("x86_64-w64-mingw32-objdump", ["-p", PROGRAM], { maxBuffer: Infinity });
  assert.match(headers, /^Subsystem.*\(Windows GUI\)$/m);
  const imports = [...headers.matchAll(/DLL Name: (.+)\.dll/g)].map(([, name]) => name.toLowerCase());
  assert.ok(imports.includes("kernel32"));
  assert.deepEqual(
    imports.filter((name) => !PART_OF_WINDOWS.split(" ").includes(name)),
    [],
  );
});

test("the program carries its icon group, its manifest and the project's version", async () => {
  const project = await readFile(new URL("../../CMakeLists.txt", import.meta.url), "utf8");
  const [, version] = project.match(/project\(\w+ VERSION ([\d.]+)/);
  const resources = await run("x86_64-w64-mingw32-windres", [PROGRAM], { maxBuffer: Infinity });
  for (const entry of [
    "32512 14 /* RT_GROUP_ICON */",
    "Has 6 elements",
    "1 24 /* RT_MANIFEST */",
    `FILEVERSION ${version.replaceAll(".", ", ")}, 0`,
    `"FileDescription", "${PRODUCT}"`,
    `"ProductVersion", "${version}"`,
  ]) {
    assert.ok(resources.includes(entry), entry);
  }
});
