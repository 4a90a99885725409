import { createStore, type StoreApi } from 'zustand/vanilla';
import {
  exists,
  fetchLastModified,
  fetchRemoteVersion,
  getInstallPath,
  getInstalledVersion,
  isGameRunning,
  setTrayPlayEnabled,
} from '../platform/commands';
import { onGameExited } from '../platform/events';
import { APP_NAME } from '../platform/records';
import { showToast } from '../queue/showToast';
import { channel, releaseDateUrl, statusKey, versionUrl, type Channel, type ChannelKey } from './channels';
import { cachedEditionInfo, rememberEditionInfo, type EditionInfo } from './editionInfoCache';
import { GameStatus, deriveStatus, isBusy, trayPlayEnabled, type StatusTrigger } from './gameStatus';
import { readStatus, setStatus, setStatusIfUnchanged, useStatusStore } from './statusStore';

export const POLL_INTERVAL_MS = 15 * 60 * 1000;

export interface EditionFacts extends EditionInfo {
  // Set by a repair that could not check every file.
  verifyWarning: boolean;
}

export interface EditionController {
  readonly entry: Channel;
  readonly key: string;
  readonly facts: StoreApi<EditionFacts>;
  start(): void;
  dispose(): void;
}

// The logic of one edition as one view sees it. Every view runs its own; they share the status store,
// the edition info cache and the task queue.
export function createEditionController(channelKey: ChannelKey): EditionController {
  const entry = channel(channelKey);
  const profile = entry.tag_name;
  const key = statusKey(entry);
  const facts = createStore<EditionFacts>(() => ({ ...cachedEditionInfo(profile), verifyWarning: false }));
  const cleanups: (() => void)[] = [];
  let announcedVersion: string | null = null;
  let pollTimer: ReturnType<typeof setInterval> | undefined;

  function announceUpdate(latest: string | null) {
    if (!latest || latest === announcedVersion) return;
    announcedVersion = latest;
    void showToast('Update Available', `Korvash — ${entry.name} ${latest}`);
  }

  // Applies a trigger whose facts were read across an await, unless the status moved on meanwhile.
  function settle(seen: GameStatus | undefined, trigger: StatusTrigger) {
    const next = deriveStatus(seen, trigger);
    if (next !== seen && setStatusIfUnchanged(key, seen, next) && next === GameStatus.UPDATE_AVAILABLE) {
      announceUpdate(facts.getState().latestVersion);
    }
  }

  async function load() {
    try {
      facts.setState({ installedVersion: await getInstalledVersion(APP_NAME, profile) });
      facts.setState({ installPath: await getInstallPath(APP_NAME, profile) });
      try {
        facts.setState({ latestVersion: await fetchRemoteVersion(versionUrl(entry)) });
      } catch (error) {
        console.error('Failed to fetch remote version:', error);
      }
      try {
        const releaseDate = await fetchLastModified(releaseDateUrl(entry));
        if (releaseDate) facts.setState({ releaseDate });
      } catch (error) {
        console.error('Failed to fetch release date:', error);
      }
    } catch (error) {
      console.error('Failed to get installed version info:', error);
    }
    const { installedVersion, latestVersion, installPath, releaseDate } = facts.getState();
    rememberEditionInfo(profile, { installedVersion, latestVersion, installPath, releaseDate });
  }

  // One derivation at a time per view, so the one that answers last saw the newest versions.
  let deriving = false;
  let deriveAgain = false;
  async function derive() {
    if (deriving) {
      deriveAgain = true;
      return;
    }
    deriving = true;
    do {
      deriveAgain = false;
      const seen = readStatus(key);
      if (isBusy(seen)) continue;
      let found: boolean | 'failed';
      try {
        found = await exists(APP_NAME, profile);
      } catch (error) {
        console.error('Failed to check if game exists:', error);
        found = 'failed';
      }
      const { installedVersion, latestVersion } = facts.getState();
      settle(seen, { kind: 'derivation', exists: found, installed: installedVersion, latest: latestVersion });
    } while (deriveAgain);
    deriving = false;
  }

  async function poll() {
    const seen = readStatus(key);
    if (seen !== GameStatus.AVAILABLE) return;
    try {
      const remote = await fetchRemoteVersion(versionUrl(entry));
      const { installedVersion } = facts.getState();
      const trigger: StatusTrigger = { kind: 'poll', installed: installedVersion, remote };
      if (deriveStatus(seen, trigger) === seen || readStatus(key) !== seen) return;
      facts.setState({ latestVersion: remote });
      settle(seen, trigger);
    } catch {
      // The next tick asks again.
    }
  }

  function restartPolling() {
    clearInterval(pollTimer);
    pollTimer = setInterval(() => void poll(), POLL_INTERVAL_MS);
  }

  function updateTray() {
    setTrayPlayEnabled(profile, trayPlayEnabled(readStatus(key))).catch(() => {});
  }

  async function checkStillPlaying() {
    if (readStatus(key) !== GameStatus.PLAYING) return;
    try {
      if (!(await isGameRunning(profile))) settle(GameStatus.PLAYING, { kind: 'not-running' });
    } catch {
      // The game's own exit event will still arrive.
    }
  }

  function start() {
    cleanups.push(
      useStatusStore.subscribe(({ statuses }, previous) => {
        if (statuses[key] === previous.statuses[key]) return;
        updateTray();
        restartPolling();
        void load();
      }),
      facts.subscribe((now, before) => {
        if (now.installedVersion !== before.installedVersion) restartPolling();
        if (now.installedVersion !== before.installedVersion || now.latestVersion !== before.latestVersion) {
          void derive();
        }
      }),
    );
    const unlisten = onGameExited((exited) => {
      if (exited === profile) setStatus(key, GameStatus.AVAILABLE);
    });
    cleanups.push(() => void unlisten.then((stop) => stop()));
    updateTray();
    void checkStillPlaying();
    void load();
    void derive();
    restartPolling();
  }

  function dispose() {
    clearInterval(pollTimer);
    cleanups.splice(0).forEach((cleanup) => cleanup());
  }

  return { entry, key, facts, start, dispose };
}
