import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MemoryRouter } from 'react-router';
import { uninstallTask } from './gameTasks';
import { enqueueTask } from '../queue/runner';
import { resetEditionStores } from '../test/editionStores';
import { installFakeBridge } from '../test/fakeBridge';
import { GameStatus } from './gameStatus';
import { setStatus } from './statusStore';
import { PlayButton } from './PlayButton';
import { useEditionController } from './useEdition';

const KEY = 'Community Edition-stable';

function StableButton() {
  return <PlayButton controller={useEditionController('stable')} />;
}

afterEach(() => {
  // The button's controller ends before the stores it watches are reset.
  cleanup();
  resetEditionStores();
});

describe('play button view', () => {
  it('draws the face of the status and opens its menu', async () => {
    installFakeBridge(async (command) => (command === 'exists' ? true : null));
    render(
      <MemoryRouter>
        <StableButton />
      </MemoryRouter>,
    );
    await act(() => Promise.resolve());
    const main = () => screen.getAllByRole('button')[0]!;
    expect(main().textContent).toContain('Play');

    const arrow = screen.getByRole('button', { name: 'More actions' });
    await act(async () => {
      fireEvent.pointerDown(arrow, { button: 0, ctrlKey: false, pointerType: 'mouse' });
    });
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toStrictEqual([
      'Verify Installation',
      'Check for Updates',
      'Change Install Location',
      'Open Install Folder',
      'Uninstall',
    ]);

    act(() => setStatus(KEY, GameStatus.PLAYING));
    expect(main().textContent).toBe('PlayingPlaying');
    fireEvent.mouseEnter(main());
    expect(main().textContent).toContain('Stop');
    expect(screen.queryByRole('button', { name: 'More actions' })).toBeNull();
  });

  it('names the work of a running task that has sent no progress yet, rather than "Queued"', async () => {
    // The uninstall sends no progress at all.
    installFakeBridge(async (command) => (command === 'uninstall' ? new Promise(() => {}) : command === 'exists' ? true : null));
    setStatus(KEY, GameStatus.UNINSTALLING);
    enqueueTask(uninstallTask('stable', 'latest', 'manifest'));
    render(
      <MemoryRouter>
        <StableButton />
      </MemoryRouter>,
    );
    await act(() => Promise.resolve());
    expect(screen.getAllByRole('button')[0]!.textContent).toBe(' Uninstalling Uninstalling');
  });
});
