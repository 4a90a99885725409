import { revealModFolder } from '../../platform/commands';
import { shown } from './shown';

export function openModFolder(profile: string, modId: string): Promise<void> {
  return shown(() => revealModFolder(profile, modId));
}
