// A stand-in for the desktop's browser, mail and telephone programs: a desktop entry that the user
// folders name as the default handler of those schemes, whose program only writes down each address
// it is handed.
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { waitFor } from './processes.mjs';

const schemes = ['https', 'http', 'mailto', 'tel'];

export async function installUriHandler(folders) {
  const { XDG_DATA_HOME: data, XDG_CONFIG_HOME: config } = folders.env;
  const received = join(folders.root, 'opened-addresses.txt');
  const program = join(folders.root, 'record-address');
  await writeFile(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${received}'\n`, { mode: 0o755 });
  await mkdir(join(data, 'applications'), { recursive: true });
  const entry = 'korvash-e2e-address-recorder.desktop';
  await writeFile(
    join(data, 'applications', entry),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Address recorder',
      `Exec=${program} %u`,
      `MimeType=${schemes.map((scheme) => `x-scheme-handler/${scheme};`).join('')}`,
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  await writeFile(
    join(config, 'mimeapps.list'),
    ['[Default Applications]', ...schemes.map((scheme) => `x-scheme-handler/${scheme}=${entry}`), ''].join('\n'),
  );
  return {
    // The addresses handed over so far, in order.
    opened: async () => (await readFile(received, 'utf8').catch(() => '')).split('\n').filter(Boolean),
    // Resolves once no handler started for an address still runs: each address handed over so far has
    // been written down.
    settled: () => waitFor('the address handlers to end', async () => !(await running(program))),
  };
}

// Whether a process runs `program` (as its command or, started by a shell or a launch helper, as an argument).
async function running(program) {
  for (const pid of (await readdir('/proc')).filter((name) => /^\d+$/.test(name))) {
    const commandLine = await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '');
    if (commandLine.split('\0').includes(program)) return true;
  }
  return false;
}
