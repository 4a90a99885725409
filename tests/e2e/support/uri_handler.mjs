// A stand-in for the desktop's browser, mail and telephone programs: a desktop entry that the user
// folders name as the default handler of those schemes, whose program only writes down each address
// it is handed.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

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
  // The addresses handed over so far, in order.
  return async () => (await readFile(received, 'utf8').catch(() => '')).split('\n').filter(Boolean);
}
