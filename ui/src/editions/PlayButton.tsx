import * as DropdownMenu from '@radix-ui/react-dropdown-menu';
import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Button } from '../components/Button';
import { ErrorIcon, WarningIcon } from '../components/icons/dialogIcons';
import { Spinner } from '../components/Spinner';
import { Tooltip } from '../components/Tooltip';
import { ChevronDownIcon, PlayIcon, StopIcon } from '../components/icons/playIcons';
import { ArrowDownIcon, ArrowUpIcon, ClockIcon } from '../components/icons/queueIcons';
import { percentage, useProgress } from '../queue/progressStore';
import { ProgressText } from '../queue/ProgressText';
import { download } from './download';
import type { EditionController } from './editionController';
import { cancel, changeInstallLocation, checkForUpdates, openInstallFolder, uninstall, verifyInstallation } from './editionActions';
import { play, stop } from './play';
import { playButtonSpec, type MenuItem } from './playButtonState';
import { useEditionState } from './useEdition';
import './PlayButton.css';

const MENU_ACTIONS: Record<MenuItem, (controller: EditionController) => Promise<void>> = {
  Cancel: cancel,
  'Choose Install Location': changeInstallLocation,
  'Play Anyway': play,
  'Verify Installation': verifyInstallation,
  'Check for Updates': checkForUpdates,
  'Change Install Location': changeInstallLocation,
  'Open Install Folder': openInstallFolder,
  Uninstall: uninstall,
};

type Edition = ReturnType<typeof useEditionState>;
type Spec = ReturnType<typeof playButtonSpec>;

// The main button alone follows the task's progress, so that a step redraws it and not the menu beside it.
function MainButton({ edition, spec }: { edition: Edition; spec: Spec }) {
  const { controller, facts, task } = edition;
  const progress = useProgress(task?.taskUUID);
  const navigate = useNavigate();
  const [hovered, setHovered] = useState(false);
  // A task that runs but has reported nothing yet is named by its work; "Queued" would say it waits.
  const reported = progress?.state === 'waiting' ? undefined : progress;

  const faces: Record<typeof spec.face, ReactNode> = {
    queued: (
      <>
        <ClockIcon size={16} /> Queued
      </>
    ),
    install: (
      <>
        <ArrowDownIcon size={16} /> Install
      </>
    ),
    update: (
      <>
        <ArrowUpIcon size={16} /> Update
      </>
    ),
    progress: (
      <>
        <Spinner size={14} /> <ProgressText record={reported} fallback={spec.progressDefault} compact />
      </>
    ),
    play: (
      <>
        <PlayIcon /> Play
        {facts.verifyWarning && (
          <Tooltip text="Some files could not be verified">
            <span className="play-button__warning">
              <WarningIcon />
            </span>
          </Tooltip>
        )}
      </>
    ),
    playing: hovered ? (
      <span className="play-button__stop">
        <StopIcon /> Stop
      </span>
    ) : (
      'Playing'
    ),
    verifying: (
      <>
        <Spinner size={14} /> Verifying
      </>
    ),
    error: (
      <>
        <span className="play-button__error">
          <ErrorIcon />
        </span>
        Error!
      </>
    ),
    loading: 'Loading...',
  };

  const main = () => {
    if (spec.main === 'open-queue') navigate('/queue');
    else if (spec.main === 'download') void download(controller);
    else if (spec.main === 'play') void play(controller);
    else if (spec.main === 'stop') void stop(controller);
  };

  return (
    <Button
      colour={spec.colour}
      width="100%"
      progress={spec.progressFill ? percentage(progress) : undefined}
      onClick={main}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      {faces[spec.face]}
    </Button>
  );
}

// The edition page's main control: its face, colour, click and menu follow the status and the task.
export function PlayButton({ controller }: { controller: EditionController }) {
  const edition = useEditionState(controller);
  const { status, tasks, task } = edition;
  const spec = playButtonSpec(status, tasks, task);
  const button = <MainButton edition={edition} spec={spec} />;
  if (!spec.menu) return <div className="play-button">{button}</div>;
  return (
    <div className="play-button play-button--split">
      {button}
      <DropdownMenu.Root modal={false}>
        <DropdownMenu.Trigger asChild>
          <span className="play-button__arrow">
            <Button colour={spec.colour}>
              <ChevronDownIcon />
              <span className="play-button__label">More actions</span>
            </Button>
          </span>
        </DropdownMenu.Trigger>
        <DropdownMenu.Portal>
          <DropdownMenu.Content className="play-menu" align="end" sideOffset={5}>
            {spec.menu.map((item) => (
              <DropdownMenu.Item key={item} className="play-menu__item" onSelect={() => void MENU_ACTIONS[item](controller)}>
                {item}
              </DropdownMenu.Item>
            ))}
            <DropdownMenu.Arrow className="play-menu__arrow" />
          </DropdownMenu.Content>
        </DropdownMenu.Portal>
      </DropdownMenu.Root>
    </div>
  );
}
