import { describe, expect, it } from 'vitest';
import { fakeModCore, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { given, mod, P } from '../../test/modActionFixtures';
import { installedMods } from '../installedModsStore';
import { editModFile } from './editModFile';

const dialogs = playModTests();
const answering = dialogs.answering;

describe('editing a text file', () => {
  const xml = () => installedMod('hd', { loadOrder: 4, files: [modFile('hd.k7z'), modFile('cfg.xml', { enabled: false })] });

  it('writes the edited text with the load order and the file flag, then marks it modified', async () => {
    given(xml());
    // Six characters, eight bytes.
    answering('<ünë/>');
    const core = fakeModCore({ read_mod_file_content: () => '<old/>' });
    await editModFile(P, mod('hd'), mod('hd').files[1]!);
    expect(core.sent.slice(0, 3)).toStrictEqual([
      ['read_mod_file_content', { profile: P, modId: 'hd', filename: 'cfg.xml' }],
      ['write_mod_file_content', { profile: P, modId: 'hd', filename: 'cfg.xml', content: '<ünë/>', loadOrder: 4, isEnabled: false }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(mod('hd').files[1]).toMatchObject({ hash: 'edited hash', size: 8, modified: true });
    expect(installedMods().toManifest(P).mods[0]?.files[1]?.size).toBe(8);
    expect(dialogs.opened[0]?.props).toMatchObject({ filename: 'cfg.xml', text: '<old/>', wide: true });
  });

  it.each([[undefined], ['']])('writes nothing when the editor answers %j', async (answer) => {
    given(xml());
    answering(answer);
    const core = fakeModCore({ read_mod_file_content: () => '<old/>' });
    await editModFile(P, mod('hd'), mod('hd').files[1]!);
    expect(core.names()).toStrictEqual(['read_mod_file_content']);
  });
});
