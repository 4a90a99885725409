import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { DialogLayer } from '../../dialogs/DialogHost';
import { fakeModCore, givenMods, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { installedMods } from '../installedModsStore';
import { InstalledModsView } from './InstalledModsView';

const P = 'latest';
playModTests();

// The page's scroller shows 600 px, and every row is 50 px high.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(50);
});

function Where() {
  const { pathname, search } = useLocation();
  return <p data-testid="where">{pathname + search}</p>;
}

function show() {
  render(
    <MemoryRouter initialEntries={['/k7/stable']}>
      <DialogLayer>
        <Routes>
          <Route path="/k7/stable" element={<InstalledModsView profile={P} />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </DialogLayer>
    </MemoryRouter>,
  );
}

const row = (modId: string) => document.querySelector(`[data-mod-id="${modId}"]`) as HTMLElement;
const textOf = (modId: string) => row(modId).textContent;

afterEach(() => vi.useRealTimers());

describe('the Installed view', () => {
  it('without mods says where to find some', () => {
    fakeModCore();
    givenMods(P);
    show();
    expect(screen.getByText(/^No mods installed yet\. Browse and install mods from the Browse tab/)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Import from Game Folder' })).toBeTruthy();
  });

  it('lists load-ordered mods, maps and tools under their headings with their badges', () => {
    fakeModCore();
    givenMods(
      P,
      installedMod('second', { name: 'Second', loadOrder: 2, author: 'Bo', installedVersion: '3.1', files: [modFile('a.k7z'), modFile('b.xml', { enabled: false })] }),
      installedMod('custom-1', { name: 'Local Mod Group 1', isCustom: true, loadOrder: 1, files: [modFile('x.k7z'), modFile('y.k7z')] }),
      installedMod('arena', { name: 'Arena', isMap: true, loadOrder: 0, enabled: false, files: [modFile('arena.xml')] }),
      installedMod('tool', { name: 'Editor', loadOrder: 0, enabled: false, installedVersion: '1.2', files: [modFile('editor.txt')] }),
    );
    show();
    const headings = [...document.querySelectorAll('.installed-heading')].map((heading) => heading.textContent);
    expect(headings).toStrictEqual(['OrderModActions', 'MapsActions', 'Tools & UtilitiesActions']);

    expect(textOf('custom-1')).toContain('Local Mod Group 1ImportedMod Group');
    expect(textOf('custom-1')).not.toContain('by ');
    expect(textOf('second')).toContain('SecondMod GroupPartial');
    expect(textOf('second')).toContain('by Bo · v3.1 · 2 files (1 enabled)');
    // Sorted by load order: the imported mod first, so its ▲ and the last row's ▼ are off.
    const rows = [...document.querySelectorAll('.installed-row--mod')].map((element) => element.getAttribute('data-mod-id'));
    expect(rows).toStrictEqual(['custom-1', 'second']);
    const disabled = (modId: string, name: string) => (within(row(modId)).getByRole('button', { name }) as HTMLButtonElement).disabled;
    expect([disabled('custom-1', 'Move up'), disabled('custom-1', 'Move down'), disabled('second', 'Move up'), disabled('second', 'Move down')]).toStrictEqual([true, false, false, true]);
    expect(within(row('second')).getByRole('button', { name: 'Enabled' })).toBeTruthy();

    expect(textOf('arena')).toContain('by Someone · v1.0 · 1 file');
    expect(within(row('arena')).getByRole('button', { name: 'Disabled' })).toBeTruthy();
    expect(textOf('tool')).toContain('EditorTool');
    expect(within(row('tool')).getByRole('button', { name: 'Open Folder' })).toBeTruthy();
  });

  it.each([
    { name: 'Move up', modId: 'first', tooltip: 'Move up (load earlier)' },
    { name: 'Move down', modId: 'last', tooltip: 'Move down (load later)' },
  ])('tells what the disabled $name would do', async ({ name, modId, tooltip }) => {
    fakeModCore();
    givenMods(P, installedMod('first', { loadOrder: 1 }), installedMod('last', { loadOrder: 2 }));
    show();
    const button = within(row(modId)).getByRole('button', { name });
    expect((button as HTMLButtonElement).disabled).toBe(true);
    await userEvent.hover(button.parentElement!);
    expect(await screen.findByRole('tooltip')).toHaveProperty('textContent', tooltip);
  });

  it('expands a mod to its files, whose switches and editor work on their own', async () => {
    const core = fakeModCore({ read_mod_file_content: () => '<a/>' });
    givenMods(P, installedMod('hd', { apiModId: 7, files: [modFile('hd.k7z', { size: 512 }), modFile('cfg.xml', { size: 3 * 1024 * 1024 }), modFile('empty.txt', { size: 0 })] }));
    show();
    await userEvent.click(screen.getByRole('button', { name: 'Expand files' }));
    const files = [...document.querySelectorAll('.mod-file-row')].map((file) => file.textContent);
    expect(files).toStrictEqual(['hd.k7zk7z512 BOn', 'cfg.xmlxml3.0 MBOn', 'empty.txtotherOn']);
    expect(screen.getByRole('button', { name: 'Collapse files' })).toBeTruthy();

    await userEvent.click(screen.getByRole('switch', { name: 'hd.k7z enabled' }));
    expect(core.argsOf('disable_mod_file')).toStrictEqual([{ profile: P, modId: 'hd', filename: 'hd.k7z' }]);
    expect(screen.getByRole('switch', { name: 'hd.k7z enabled' }).textContent).toBe('Off');
    await userEvent.click(screen.getByRole('button', { name: 'cfg.xml' }));
    expect(core.argsOf('read_mod_file_content')).toStrictEqual([{ profile: P, modId: 'hd', filename: 'cfg.xml' }]);
    // None of it opened the mod's page.
    expect(screen.queryByTestId('where')).toBeNull();
  });

  it('opens the catalogue page or the imported-mod page, but not from its controls', async () => {
    const core = fakeModCore();
    givenMods(P, installedMod('hd', { apiModId: 7, loadOrder: 1 }), installedMod('custom-5', { isCustom: true, loadOrder: 2 }));
    show();
    await userEvent.click(within(row('custom-5')).getByRole('button', { name: 'Move up' }));
    expect(core.names()).toStrictEqual(['reorder_mod', 'reorder_mod', 'save_mod_manifest']);
    expect(installedMods().getMod(P, 'custom-5')?.loadOrder).toBe(1);
    await userEvent.click(row('custom-5').querySelector('.installed-row__title')!);
    expect(screen.getByTestId('where').textContent).toBe('/mods/custom/custom-5?channel=stable');
  });

  it('draws only the rows in view of a long list', () => {
    fakeModCore();
    givenMods(P, ...Array.from({ length: 500 }, (_, index) => installedMod(`mod-${index}`, { loadOrder: index + 1 })));
    show();
    const drawn = document.querySelectorAll('.installed-row').length;
    expect(drawn).toBeGreaterThan(5);
    expect(drawn).toBeLessThan(40);
    // The list still takes the whole list's height, drawn rows measured and the others estimated.
    const height = parseInt((document.querySelector('.installed-list') as HTMLElement).style.height);
    expect(height).toBeGreaterThanOrEqual(501 * 50);
  });
});

describe('importing from the game folder', () => {
  const scanned = [
    { filename: 'known.k7z', hash: 'h1', size: 1024 },
    { filename: 'new.k7z', hash: 'h2', size: 2048 },
    { filename: 'other.k7z', hash: 'h3', size: 512 },
  ];

  it('offers the unknown files, imports the ticked ones as one group and closes', async () => {
    const core = fakeModCore({ scan_game_mods: () => scanned, import_mod_files: ({ filenames }) => (filenames as string[]).map((name) => modFile(name)) });
    givenMods(P, installedMod('hd', { files: [modFile('KNOWN.k7z')] }));
    show();
    await userEvent.click(screen.getByRole('button', { name: 'Import from Game Folder' }));
    expect(screen.getByRole('heading', { name: 'Import Mods from Game Folder' })).toBeTruthy();
    expect(screen.getAllByRole('checkbox').map((box) => box.closest('label')!.textContent)).toStrictEqual(['new.k7z2.0 KB', 'other.k7z0.5 KB']);
    const importButton = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
    expect(importButton('Import 0 files').disabled).toBe(true);
    await userEvent.click(screen.getAllByRole('checkbox')[1]!);
    expect(importButton('Import 1 file').disabled).toBe(false);
    await userEvent.click(screen.getAllByRole('checkbox')[0]!);
    await userEvent.type(screen.getByPlaceholderText('Group name (optional)'), 'My pack');
    await userEvent.click(importButton('Import 2 files'));

    expect(core.argsOf('import_mod_files')).toMatchObject([{ profile: P, filenames: ['new.k7z', 'other.k7z'] }]);
    expect(await screen.findByText('My pack')).toBeTruthy();
    expect(screen.queryByRole('heading', { name: 'Import Mods from Game Folder' })).toBeNull();
  });

  it('says so when nothing is left to import', async () => {
    fakeModCore({ scan_game_mods: () => scanned.slice(0, 1) });
    givenMods(P, installedMod('hd', { files: [modFile('other-name.k7z', { hash: 'H1' })] }));
    show();
    await userEvent.click(screen.getByRole('button', { name: 'Import from Game Folder' }));
    expect(screen.getByText('No local mods found.')).toBeTruthy();
  });

  it('keeps the panel open when the import fails, and Cancel closes it', async () => {
    fakeModCore({ scan_game_mods: () => scanned.slice(1, 2), import_mod_files: () => {
      throw 'Failed to move';
    } });
    givenMods(P);
    show();
    await userEvent.click(screen.getByRole('button', { name: 'Import from Game Folder' }));
    await userEvent.click(screen.getByRole('checkbox'));
    await userEvent.click(screen.getByRole('button', { name: 'Import 1 file' }));
    await act(() => Promise.resolve());
    expect(screen.getByRole('heading', { name: 'Import Mods from Game Folder' })).toBeTruthy();
    expect(installedMods().getMods(P)).toStrictEqual([]);
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('button', { name: 'Import from Game Folder' })).toBeTruthy();
  });
});
