import { useCallback, useRef, useState } from 'react';
import type { ChannelKey } from '../editions/channels';
import { installLatestModVersion } from './actions/installMod';

// The Mods tab's installs on their way, by catalogue id; a mod already on its way is not asked for again.
export function usePendingInstalls(channel: ChannelKey) {
  const pendingIds = useRef(new Set<number>());
  const [pending, setPending] = useState<ReadonlySet<number>>(new Set());
  const install = useCallback(
    (catalogueId: number) => {
      if (pendingIds.current.has(catalogueId)) return;
      pendingIds.current.add(catalogueId);
      setPending(new Set(pendingIds.current));
      void installLatestModVersion(channel, catalogueId, () => {
        pendingIds.current.delete(catalogueId);
        setPending(new Set(pendingIds.current));
      });
    },
    [channel],
  );
  return { pending, install };
}
