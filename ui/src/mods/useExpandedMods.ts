import { useCallback, useMemo, useState } from 'react';

// The mod rows whose files are shown, by mod id; one set per shown Mods tab.
export interface ExpandedMods {
  ids: ReadonlySet<string>;
  toggle: (modId: string) => void;
}

export function useExpandedMods(): ExpandedMods {
  const [ids, setIds] = useState<ReadonlySet<string>>(new Set());
  const toggle = useCallback(
    (modId: string) =>
      setIds((open) => {
        const next = new Set(open);
        if (!next.delete(modId)) next.add(modId);
        return next;
      }),
    [],
  );
  return useMemo(() => ({ ids, toggle }), [ids, toggle]);
}
