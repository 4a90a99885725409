import { describe, expect, it } from 'vitest';
import { fakeModCore, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { dialogViews, fail, given, mod, P } from '../../test/modActionFixtures';
import { FileConflictDialog } from '../dialogs/FileConflictDialog';
import { toggleModEnabled, toggleModFile } from './toggleMod';

const dialogs = playModTests();

describe('enabling and disabling', () => {
  it('enables the missing files of a partial mod and shows what they overwrote', async () => {
    given(installedMod('hd', { loadOrder: 3, files: [modFile('a.k7z'), modFile('b.xml', { enabled: false })] }));
    const core = fakeModCore({ enable_mod: () => ['b.xml'] });
    await toggleModEnabled(P, mod('hd'));
    expect(core.sent.slice(0, 1)).toStrictEqual([['enable_mod', { profile: P, modId: 'hd', loadOrder: 3, filenames: ['b.xml'] }]]);
    expect(core.names().slice(1)).toStrictEqual(['save_mod_manifest']);
    expect(mod('hd').files.every((file) => file.enabled)).toBe(true);
    expect(dialogViews(dialogs.opened)).toStrictEqual([FileConflictDialog]);

    await toggleModEnabled(P, mod('hd'));
    expect(core.names().slice(2)).toStrictEqual(['disable_mod', 'save_mod_manifest']);
    expect(mod('hd').enabled).toBe(false);
  });

  it('one file through enable_mod_file never opens the conflict notice', async () => {
    given(installedMod('hd', { loadOrder: 3, enabled: false, files: [modFile('a.k7z', { enabled: false })] }));
    const core = fakeModCore({ enable_mod_file: () => ['a.k7z'] });
    await toggleModFile(P, mod('hd'), mod('hd').files[0]!);
    expect(core.sent[0]).toStrictEqual(['enable_mod_file', { profile: P, modId: 'hd', filename: 'a.k7z', loadOrder: 3 }]);
    expect(mod('hd').enabled).toBe(true);
    expect(dialogs.opened).toStrictEqual([]);
  });

  it('a failed command changes nothing in the list', async () => {
    given(installedMod('hd'));
    const core = fakeModCore({ disable_mod: fail('in use') });
    await toggleModEnabled(P, mod('hd'));
    expect(core.names()).toStrictEqual(['disable_mod']);
    expect(mod('hd').enabled).toBe(true);
  });
});
