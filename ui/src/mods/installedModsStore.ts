import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import type { InstalledMod, InstalledModFile, ModManifest } from '../platform/records';
import { renumberedAfterRemoval, withNewFiles } from './modKinds';

export type { InstalledMod, InstalledModFile } from '../platform/records';

// One edition's list. `ignoredFiles` and `lastSyncedAt` are carried for the manifest's sake only.
export interface ChannelMods {
  // In the order they were added.
  mods: InstalledMod[];
  ignoredFiles: string[];
  lastSyncedAt: null;
}

const NO_MODS: InstalledMod[] = [];

interface InstalledModsState {
  // By profile id. An edition without an entry has never had a list here.
  channels: Record<string, ChannelMods>;
  hasModList: (profile: string) => boolean;
  // Takes the list of a stored manifest as the edition's list.
  adoptManifest: (profile: string, manifest: ModManifest) => void;
  getMods: (profile: string) => InstalledMod[];
  getMod: (profile: string, modId: string) => InstalledMod | undefined;
  getModByApiId: (profile: string, apiModId: number) => InstalledMod | undefined;
  addMod: (profile: string, mod: InstalledMod) => void;
  // Renumbers the remaining load-ordered mods when the removed one was one of them.
  removeMod: (profile: string, modId: string) => void;
  setModEnabled: (profile: string, modId: string, enabled: boolean) => void;
  setFileEnabled: (profile: string, modId: string, filename: string, enabled: boolean) => void;
  // A new hash and size come from an edit: the file counts as modified from then on.
  setFileHash: (profile: string, modId: string, filename: string, hash: string, size: number) => void;
  // Each listed mod's load order becomes its position plus 1; unlisted mods keep theirs.
  reorderMods: (profile: string, modIds: readonly string[]) => void;
  // Gives the mod the load order of its new kind when the files change it, renumbering as a removal does.
  updateModVersion: (
    profile: string,
    modId: string,
    installedVersion: string,
    installedVersionId: number | null,
    files: InstalledModFile[],
  ) => void;
  toManifest: (profile: string) => ModManifest;
}

const emptyChannel = (): ChannelMods => ({ mods: [], ignoredFiles: [], lastSyncedAt: null });

// Kept in local storage as {"state":{"channels":{…}},"version":0}; the launcher's master copy of every
// edition's mods, which mods.json mirrors.
export const useInstalledMods = create<InstalledModsState>()(
  persist(
    (set, get) => {
      const channelOf = (profile: string) => get().channels[profile] ?? emptyChannel();
      const setMods = (profile: string, change: (mods: InstalledMod[]) => InstalledMod[]) =>
        set(({ channels }) => {
          const channel = channels[profile] ?? emptyChannel();
          return { channels: { ...channels, [profile]: { ...channel, mods: change(channel.mods) } } };
        });
      const changeMod = (profile: string, modId: string, change: (mod: InstalledMod) => InstalledMod) =>
        setMods(profile, (mods) => mods.map((mod) => (mod.id === modId ? change(mod) : mod)));

      return {
        channels: {},
        hasModList: (profile) => profile in get().channels,
        adoptManifest: (profile, { mods, ignoredFiles }) =>
          set(({ channels }) => ({ channels: { ...channels, [profile]: { mods, ignoredFiles, lastSyncedAt: null } } })),
        getMods: (profile) => get().channels[profile]?.mods ?? NO_MODS,
        getMod: (profile, modId) => get().getMods(profile).find((mod) => mod.id === modId),
        getModByApiId: (profile, apiModId) => get().getMods(profile).find((mod) => mod.apiModId === apiModId),
        addMod: (profile, mod) => setMods(profile, (mods) => [...mods, mod]),
        removeMod: (profile, modId) =>
          setMods(profile, (mods) => {
            const removed = mods.find((mod) => mod.id === modId);
            return removed ? renumberedAfterRemoval(mods, removed) : mods;
          }),
        setModEnabled: (profile, modId, enabled) =>
          changeMod(profile, modId, (mod) => ({
            ...mod,
            enabled,
            files: mod.files.map((file) => ({ ...file, enabled })),
          })),
        setFileEnabled: (profile, modId, filename, enabled) =>
          changeMod(profile, modId, (mod) => {
            const files = mod.files.map((file) => (file.filename === filename ? { ...file, enabled } : file));
            return { ...mod, files, enabled: files.some((file) => file.enabled) };
          }),
        setFileHash: (profile, modId, filename, hash, size) =>
          changeMod(profile, modId, (mod) => ({
            ...mod,
            files: mod.files.map((file) => (file.filename === filename ? { ...file, hash, size, modified: true } : file)),
          })),
        reorderMods: (profile, modIds) => {
          const positions = new Map(modIds.map((id, index) => [id, index + 1]));
          setMods(profile, (mods) =>
            mods.map((mod) => (positions.has(mod.id) ? { ...mod, loadOrder: positions.get(mod.id)! } : mod)),
          );
        },
        updateModVersion: (profile, modId, installedVersion, installedVersionId, files) =>
          setMods(profile, (mods) =>
            withNewFiles(mods, modId, files).map((mod) => (mod.id === modId ? { ...mod, installedVersion, installedVersionId } : mod)),
          ),
        toManifest: (profile) => {
          const { mods, ignoredFiles } = channelOf(profile);
          return { version: 1, mods, ignoredFiles };
        },
      };
    },
    {
      name: 'installed-mods',
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: ({ channels }) => ({ channels }),
    },
  ),
);

export const installedMods = () => useInstalledMods.getState();

// The edition's list for a view; the same empty list every time while there is none.
export const useModsOf = (profile: string) => useInstalledMods((state) => state.channels[profile]?.mods ?? NO_MODS);
