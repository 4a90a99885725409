import { useEffect, useState } from 'react';
import type { ModsTab } from '../mods/browse/ModsTab';

type ModsTabComponent = typeof ModsTab;
let loaded: ModsTabComponent | null = null;

// The Mods tab, once its code has been read: it is read when the tab first shows, so a start on the
// news holds none of it. Until then the tab's part of the page stays empty, a few milliseconds. Under a
// Suspense boundary instead, React would hold that first showing back until 300 ms after the empty one.
export function useModsTab(shown: boolean): ModsTabComponent | null {
  const [component, setComponent] = useState(() => loaded);
  useEffect(() => {
    if (!shown || component) return;
    let current = true;
    void import('../mods/browse/ModsTab').then((module) => {
      loaded = module.ModsTab;
      if (current) setComponent(() => module.ModsTab);
    });
    return () => {
      current = false;
    };
  }, [shown, component]);
  return component;
}
