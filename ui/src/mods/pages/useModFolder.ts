import { useEffect, useState } from 'react';
import { getModFolderPath } from '../../platform/commands';

// The staging folder's path of an installed mod; none while it is asked for, or when asking failed.
export function useModFolder(profile: string, modId: string | undefined): string | null {
  const [folder, setFolder] = useState<{ for: string; path: string } | null>(null);
  useEffect(() => {
    if (modId === undefined) return;
    let current = true;
    getModFolderPath(profile, modId).then(
      (path) => current && setFolder({ for: `${profile}/${modId}`, path }),
      () => current && setFolder(null),
    );
    return () => {
      current = false;
    };
  }, [profile, modId]);
  return modId !== undefined && folder?.for === `${profile}/${modId}` ? folder.path : null;
}
