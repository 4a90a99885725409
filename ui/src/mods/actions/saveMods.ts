import { saveModManifest } from '../../platform/commands';
import { installedMods } from '../installedModsStore';

// Hands the edition's whole list to the core as its mods.json.
export const saveMods = (profile: string) => saveModManifest(profile, installedMods().toManifest(profile));
